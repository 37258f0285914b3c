#pragma once

// start/: the run, from main to its exit status.
//   Asked: by the game's entry point, run(options, game).
//   Owns: the start-up's steps (Launch) and everything the run is made of, in the order it
//   goes; the trace's output; the start-up's times. What differs by platform is in
//   platform_start.h: a page takes the steps a task each and its loop outlives main
//   (web/); the desktop takes them one after another and runs the window loop (desktop/).
//   Thread: the main thread only.

#include <functional>
#include <optional>

#include "platform/display/display_config.h"
#include "platform/engine.h"
#include "platform/run/game_description.h"
#include "platform/run/launch_options.h"

namespace platform::sdl {

// What the game gives the runtime: its description, how to lay out the content area for a
// screen, and its start-up, run once the engine and services exist. start is called again
// while it gives no status (a page makes each call a task of its own, so a long start-up can
// come in parts); a non-zero status ends the process with it before the first frame. stop, if
// given, runs when the run ends, after every scene has been unloaded and while the engine and
// the services still exist: the game lets go there of what it built on them.
struct Game {
  GameDescription description;
  std::function<DisplayConfig(PixelSize screen)> configure;
  std::function<std::optional<int>(Engine& engine, Services& services,
                                   const LaunchOptions& options)>
      start;
  std::function<void()> stop;
};

// Opens the window (or an offscreen one for a scripted run), builds the engine and the
// services, runs start, then the window loop or the script. Returns the process's exit status;
// an exception out of the game ends the run with status 1 and one line on standard error,
// "COMMAND: what went wrong".
int run(const LaunchOptions& options, const Game& game);

}  // namespace platform::sdl
