#pragma once

#include <functional>

#include "platform/display/display_config.h"
#include "platform/engine.h"
#include "platform/run/launch_options.h"

namespace platform::sdl {

// What the game gives the runtime: how to lay out the content area for a screen, and its
// start-up, run once the engine and services exist. A non-zero result from start ends the
// process with that status before the first frame.
struct Game {
  std::function<DisplayConfig(PixelSize screen)> configure;
  std::function<int(Engine& engine, Services& services, const LaunchOptions& options)> start;
};

// Opens the window (or an offscreen one for a scripted run), builds the engine and the
// services, runs start, then the frame loop or the script. Returns the process's exit status.
int run(const LaunchOptions& options, const Game& game);

}  // namespace platform::sdl
