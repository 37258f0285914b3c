#include "platform/sdl/web/browser_loop.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>

#include "platform/sdl/frame_loop.h"
#include "platform/sdl/sdl_audio.h"

namespace platform::sdl {

namespace {

using RealClock = std::chrono::steady_clock;

// A page is not closed by the game: requests to quit (Escape, the back key, the page going
// away) never reach the queue.
int dropQuitRequests(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_QUIT:
      return 0;
    case SDL_WINDOWEVENT:
      return event->window.event == SDL_WINDOWEVENT_CLOSE ? 0 : 1;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = event->key.keysym.sym;
      return key == SDLK_ESCAPE || key == SDLK_AC_BACK ? 0 : 1;
    }
    default:
      return 1;
  }
}

class BrowserLoop {
 public:
  BrowserLoop(Engine& engine, SdlWindow& window, StageRenderer& renderer, SdlAudio& audio)
      : loop_(engine, window, renderer, audio),
        audio_(audio),
        period_(std::chrono::duration_cast<RealClock::duration>(
            std::chrono::duration<double>(1.0 / std::max(1, engine.config.framesPerSecond)))),
        next_(RealClock::now()) {
    SDL_SetEventFilter(&dropQuitRequests, nullptr);
    SDL_AddEventWatch(&BrowserLoop::watch, this);
  }

  static void tick(void* self) { static_cast<BrowserLoop*>(self)->tick(); }

 private:
  // Animation frames come faster than the game's frame rate: skip those before the next.
  void tick() {
    const RealClock::time_point now = RealClock::now();
    if (now < next_) return;
    loop_.step();
    next_ = std::max(next_ + period_, now);
  }

  // A hidden tab gets no animation frames, so its events wait in the queue until it is shown
  // again: the sound is silenced the moment the tab hides. The queued event pauses the game
  // itself on the next frame, before the one that resumes it.
  static int watch(void* self, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN) {
      static_cast<BrowserLoop*>(self)->audio_.pauseAll();
    }
    return 0;
  }

  FrameLoop loop_;
  SdlAudio& audio_;
  RealClock::duration period_;
  RealClock::time_point next_;
};

}  // namespace

int runInBrowser(Engine& engine, SdlWindow& window, StageRenderer& renderer, SdlAudio& audio) {
  auto* loop = new BrowserLoop(engine, window, renderer, audio);  // lives as long as the page
  emscripten_set_main_loop_arg(&BrowserLoop::tick, loop, 0, 1);
  return 0;  // not reached
}

}  // namespace platform::sdl
