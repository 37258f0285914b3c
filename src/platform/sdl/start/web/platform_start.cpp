#include "platform/sdl/start/platform_start.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <optional>
#include <utility>

#include "platform/sdl/loop/web/browser_loop.h"
#include "platform/sdl/start/launch.h"

namespace platform::sdl {

// The page's heap and streams are the runtime's own.
void prepareProcess() {}

namespace {

// The page's start-up: each step a task of its own, the next queued behind whatever the
// browser has waiting (a zero-delay yield, not an animation frame: the first frame comes no
// later for it). A step that ends the run ends the page's program.
void stepInPage(void* self) {
  auto* launch = static_cast<Launch*>(self);
  const std::optional<int> status = stepOrFail(*launch);
  if (!status) {
    emscripten_set_immediate(&stepInPage, launch);
  } else if (*status != 0) {
    SDL_Quit();
    emscripten_force_exit(*status);
  }
}

}  // namespace

std::future<void> runBeside(std::function<void()> work) {
  return std::async(std::launch::deferred, std::move(work));
}

void startInPage(const LaunchOptions& options, const Game& game) {
  // Lives as long as the page; main is left without unwinding, as the browser loop would.
  auto* launch = new Launch(options, game, std::nullopt);
  emscripten_set_immediate(&stepInPage, launch);
  emscripten_exit_with_live_runtime();
}

// The page's loop returns at once and runs on after main has gone.
int runLive(Engine& engine, SdlWindow& window, StageRenderer& renderer, PlatformAudio& audio,
            const Game& game, const LaunchOptions&, StartupTimes&) {
  runInBrowser(engine, window, renderer, audio, game.description.firstImages,
               game.description.nextImages);
  return 0;
}

}  // namespace platform::sdl
