#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display_config.h"
#include "platform/engine.h"
#include "platform/run/launch_options.h"
#include "platform/run/script.h"
#include "platform/sdl/start/sdl_runtime.h"
#include "platform/sdl/start/startup_times.h"

namespace platform::sdl {

class ImageDecoder;
struct RunParts;

// The start-up in its steps: the window, its renderer, the fonts, the trace and engine, the
// services and the stage's renderer, the game's start (in as many steps as the game takes),
// then the window loop or the script. A page runs them as separate tasks, so that none holds
// the browser long; elsewhere they run one after another. Each step hands back the run's
// status once it ends the run.
class Launch {
 public:
  Launch(const LaunchOptions& options, const Game& game, std::optional<ParsedScript> script);
  ~Launch();
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  // The next step; the run's status once the run is over (in a page: once its loop runs).
  std::optional<int> step();

  const StartupTimes& times() const { return times_; }
  const std::string& command() const { return game_.description.command; }

 private:
  using Step = std::optional<int> (Launch::*)();

  std::optional<int> openWindow();
  std::optional<int> openRenderer();
  std::optional<int> openFonts();
  std::optional<int> makeEngine();
  std::optional<int> makeServices();
  std::optional<int> startGame();
  // The last step: always ends the run.
  std::optional<int> runLoop();
  // The run's status, unless the trace or the console (the counters) lost a line: then the
  // run ends as an error, with one line.
  int unlessOutputLost(int status);

  LaunchOptions options_;
  const Game& game_;
  std::optional<ParsedScript> script_;
  std::filesystem::path assetDir_;
  StartupTimes times_;
  std::unique_ptr<ImageDecoder> decoder_;
  // On the heap: in a browser the run outlives main, which is left without unwinding.
  std::unique_ptr<RunParts> parts_;
  DisplayConfig config_;
  std::filesystem::path dataDir_;  // empty: no folder, the counters live in memory
  std::size_t next_ = 0;
  bool again_ = false;  // the step just taken is to be taken again
  // The fonts opening beside the window; waited for before anything else uses parts_.
  std::future<void> fontsFound_;
};

// One step, an exception out of it ending the run with status 1 and one line.
std::optional<int> stepOrFail(Launch& launch);

// A run whose trace was asked for but lost it ends as an error: a trace with a gap would pass
// for a whole one.
int unlessTraceLost(int status, const Engine& engine, const LaunchOptions& options);

}  // namespace platform::sdl
