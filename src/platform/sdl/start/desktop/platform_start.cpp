#include "platform/sdl/start/platform_start.h"

#include "platform/sdl/loop/window_loop.h"
#include "platform/sdl/start/launch.h"

namespace platform::sdl {

// No page to hand the start-up to: run takes the steps one after another.
void startInPage(const LaunchOptions&, const Game&) {}

int runLive(Engine& engine, SdlWindow& window, StageRenderer& renderer, SdlAudio& audio,
            const Game&, const LaunchOptions& options, StartupTimes& times) {
  WindowLoop loop(engine, window, renderer, audio);
  if (!options.exitAfterFirstFrame) return unlessTraceLost(loop.run(), engine, options);
  loop.exitAfterFirstFrame();
  const int status = loop.run();
  times.mark("first-frame");
  return unlessTraceLost(status, engine, options);
}

}  // namespace platform::sdl
