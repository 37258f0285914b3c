#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "app/app_context.h"
#include "platform/run/launch_options.h"

namespace app {

// The launch: validates the configuration, runs the start-up sequence once and keeps what it
// published alive for the rest of the run.
class Application {
 public:
  // Registers every scene by name and names the first one (the title); called once the
  // context exists, before the first request.
  using SceneRegistrar = std::function<std::string(AppContext&)>;

  // The game file is read before the window opens, since it names the window and the data
  // folder: see loadGame.
  Application(SceneRegistrar registrar, content::GameFile game)
      : registrar_(std::move(registrar)), game_(std::move(game)) {}

  // The game folder's game.json, or one line on `errors` naming the file and the field.
  static std::optional<content::GameFile> loadGame(const std::filesystem::path& assets,
                                                   std::ostream& errors);

  // 0 when the title has been requested; 2 when the settings or the question bank are bad
  // (one line on `errors` naming the file and the field). Once the first frame is drawn, a
  // warning line on `errors` for each bank text that does not fit its place: `errors` must
  // last as long as the run.
  int start(platform::Engine& engine, platform::Services& services,
            const platform::LaunchOptions& options, std::ostream& errors);
  // The same start-up in parts, the next each call: no status until the last part, or the
  // first that refuses to start; once given, the status again and nothing done. The parts, in
  // order: the settings, the bank and the context; the stored counters; the sounds, the
  // adverts and the title's request.
  std::optional<int> startPart(platform::Engine& engine, platform::Services& services,
                               const platform::LaunchOptions& options, std::ostream& errors);

  // Lets go of the context; every scene, which holds it, must be gone already.
  void stop() { context_.reset(); }

  AppContext* context() { return context_.get(); }

 private:
  std::optional<int> readConfiguration(platform::Engine& engine, platform::Services& services,
                                       const platform::LaunchOptions& options,
                                       std::ostream& errors);
  void requestTitle(platform::Engine& engine, platform::Services& services,
                    const platform::LaunchOptions& options, std::ostream& errors);

  SceneRegistrar registrar_;
  int startedParts_ = 0;
  std::optional<int> startStatus_;
  std::optional<content::GameFile> game_;  // moved into the context at start
  std::unique_ptr<AppContext> context_;
};

}  // namespace app
