/*
 * Turns the launch options into an exit status. The script is loaded and checked first, so a bad
 * one ends with status 2 before any window opens; then Launch is stepped until it yields a status.
 */
#include "platform/sdl/start/sdl_runtime.h"

#include <SDL.h>

#include <iostream>
#include <optional>

#include "platform/sdl/render/video_setup.h"
#include "platform/sdl/script/script_run.h"
#include "platform/sdl/start/launch.h"
#include "platform/sdl/start/platform_start.h"

namespace platform::sdl {

int run(const LaunchOptions& options, const Game& game) {
  prepareProcess();
  std::optional<ParsedScript> script;
  if (options.script) {
    script = loadScript(*options.script, std::cerr);
    if (!script) return 2;
    if (script->endsLive && !options.window) {
      std::cerr << *options.script << ": live needs --window\n";
      return 2;
    }
  }
  setVideoHints(options);
  // In a page this call does not return; a scripted run skips it and takes the loop below.
  if (!script) startInPage(options, game);
  std::optional<int> status;
  StartupTimes times;
  {
    Launch launch(options, game, std::move(script));
    while (!status) status = stepOrFail(launch);
    // Copied out because the teardown is marked after launch is gone.
    times = launch.times();
  }  // what the run made goes before SDL does
  SDL_Quit();
  if (options.exitAfterFirstFrame) {
    times.mark("teardown");
    times.write(std::cerr);
  }
  return *status;
}

}  // namespace platform::sdl
