#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/config.h"
#include "app/game_description.h"
#include "platform/run/launch_options.h"
#include "platform/sdl/sdl_runtime.h"
#include "scenes/scene_registry.h"

int main(int argc, char* argv[]) {
  const std::string command = app::gameDescription().command;
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::ParsedOptions parsed = platform::parseLaunchOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << command << ": " << parsed.error << '\n' << platform::launchUsage(command);
    return 2;
  }
  if (!parsed.options.assets) parsed.options.assets = TAVIN_ASSET_DIR;

  // The game file names the window and the data folder, so it is read before either exists.
  std::optional<content::GameFile> gameFile =
      app::Application::loadGame(*parsed.options.assets, std::cerr);
  if (!gameFile) return 2;
  const platform::GameDescription description = app::gameDescription(*gameFile);

  app::Application application(scenes::registerScenes, std::move(*gameFile));
  platform::sdl::Game game{description, app::configureDisplay,
                           [&application](platform::Engine& engine, platform::Services& services,
                                          const platform::LaunchOptions& options) {
                             return application.start(engine, services, options, std::cerr);
                           },
                           [&application] { application.stop(); }};
  return platform::sdl::run(parsed.options, game);
}
