#include "platform/sdl/web/browser_loop.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>

#include "platform/sdl/frame_loop.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/web/screen_mirror.h"

namespace platform::sdl {

namespace {

using RealClock = std::chrono::steady_clock;

bool isShownAgain(const SDL_Event& event) {
  return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SHOWN ||
                                           event.window.event == SDL_WINDOWEVENT_RESTORED);
}

// A page is not closed by the game: requests to quit (Escape, the back key, the page going
// away) never reach the queue. While the page holds the game, it stays paused when the tab
// comes back.
int dropQuitRequests(void* held, SDL_Event* event) {
  if (*static_cast<const bool*>(held) && isShownAgain(*event)) return 0;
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
        window_(window),
        audio_(audio),
        mirror_(engine),
        period_(std::chrono::duration_cast<RealClock::duration>(
            std::chrono::duration<double>(1.0 / std::max(1, engine.config.framesPerSecond)))),
        next_(RealClock::now()) {
    SDL_SetEventFilter(&dropQuitRequests, &held_);
    SDL_AddEventWatch(&BrowserLoop::watch, this);
  }

  static void tick(void* self) { static_cast<BrowserLoop*>(self)->tick(); }

  ScreenMirror& mirror() { return mirror_; }

  // The page pauses the game (a phone turned sideways, a question before leaving) as a
  // hidden tab does, and lets it go on; a hidden tab stays paused until it is shown.
  void hold(bool held) {
    if (held == held_) return;
    held_ = held;
    const bool shown = (SDL_GetWindowFlags(window_.window()) & SDL_WINDOW_SHOWN) != 0;
    if (!held && !shown) return;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = held ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
    event.window.windowID = SDL_GetWindowID(window_.window());
    SDL_PushEvent(&event);
  }

 private:
  // Animation frames come faster than the game's frame rate: skip those before the next.
  void tick() {
    const RealClock::time_point now = RealClock::now();
    if (now < next_) return;
    if (!held_) mirror_.tapRequested();
    loop_.step();
    mirror_.publish();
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
  SdlWindow& window_;
  SdlAudio& audio_;
  ScreenMirror mirror_;
  bool held_ = false;
  RealClock::duration period_;
  RealClock::time_point next_;
};

}  // namespace

// The page's calls, given the loop it was told of (Module.gameLoop).
extern "C" {
EMSCRIPTEN_KEEPALIVE void loop_tap_target(void* loop, int summary, int index) {
  static_cast<BrowserLoop*>(loop)->mirror().requestTap(summary, index);
}
EMSCRIPTEN_KEEPALIVE void loop_hold(void* loop, int held) {
  static_cast<BrowserLoop*>(loop)->hold(held != 0);
}
}

int runInBrowser(Engine& engine, SdlWindow& window, StageRenderer& renderer, SdlAudio& audio) {
  auto* loop = new BrowserLoop(engine, window, renderer, audio);  // lives as long as the page
  EM_ASM(
      {
        Module.gameLoop = $0;
        if (Module.onGameLoop) Module.onGameLoop();
      },
      loop);
  emscripten_set_main_loop_arg(&BrowserLoop::tick, loop, 0, 1);
  return 0;  // not reached
}

}  // namespace platform::sdl
