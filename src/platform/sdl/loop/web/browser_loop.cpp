#include "platform/sdl/loop/web/browser_loop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "platform/sdl/audio/platform_audio.h"
#include "platform/sdl/loop/web/screen_mirror.h"
#include "platform/sdl/loop/window_loop.h"
#include "platform/sdl/render/sdl_window.h"
#include "platform/sdl/render/stage_renderer.h"
#include "platform/time/idle_work.h"

namespace platform::sdl {

namespace {

using RealClock = std::chrono::steady_clock;

// While a sound plays the loop looks in at least this often, to suspend the sound device
// soon after it ends.
constexpr std::chrono::milliseconds kSoundCheck{250};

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

// The page's audio context runs only while a sound plays and the tab is shown; a running
// context keeps the browser's audio thread rendering even in silence. A paused game's stays
// suspended.
// clang-format off
EM_JS(void, setSoundDevice, (int running), {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  if (!context) return;
  var paused = Module.sounds && Module.sounds.paused;
  if (running && !paused && context.state === 'suspended') context.resume();
  if (!running && context.state === 'running') context.suspend();
});

EM_JS(void, showLoop, (void* loop), {
  Module.gameLoop = loop;
});

EM_JS(void, titleShown, (), {
  AssetLoader.firstFrame();
});

// 1 once the page has loaded the game's faces (web/pre.js): it fetches them after the first
// frame, which writes no text.
EM_JS(int, facesIn, (), {
  return Module.gameFacesIn ? 1 : 0;
});

EM_JS(void, workAheadDone, (), {
  performance.mark('work-ahead');
});
// clang-format on

// The browser's own loop: the desktop's window loop, stepped from animation frames, but only
// while something is due. With nothing to draw and no timer or tween running the main loop
// is paused, and an event (touch, click, key, window), a decoded image or the next timer
// resumes it. Until the faces are in, the title takes no input (a touch or a tap through the
// mirror waits, in order) and nothing measures text, so that no text is laid out in a face
// the page does not have yet.
class BrowserLoop {
 public:
  BrowserLoop(Engine& engine, SdlWindow& window, StageRenderer& renderer, PlatformAudio& audio,
              std::vector<std::string> nextImages)
      : loop_(engine, window, renderer, audio),
        window_(window),
        renderer_(renderer),
        audio_(audio),
        nextImages_(std::move(nextImages)),
        mirror_(engine),
        period_(std::chrono::duration_cast<RealClock::duration>(
            std::chrono::duration<double>(1.0 / std::max(1, engine.config.framesPerSecond)))),
        next_(RealClock::now()) {
    SDL_SetEventFilter(&dropQuitRequests, &held_);
    SDL_AddEventWatch(&BrowserLoop::watch, this);
    engine.stage.runAfterFirstFrameWith([this](std::function<void()> job) {
      measuring_.push_back(std::move(job));
      takeMeasuringWork();
    });
    showLoop(this);
  }

  static void tick(void* self) { static_cast<BrowserLoop*>(self)->tick(); }
  void wake() {
    work_.wake();         // a decoded image, maybe one the work ahead waits for
    takeMeasuringWork();  // or the faces
    queueWork();
    ++sleep_;  // a timer set before is stale
    if (!paused_) return;
    paused_ = false;
    emscripten_resume_main_loop();
  }

  ScreenMirror& mirror() { return mirror_; }

  // The first frame's textures are made a task each, once their files are decoded, and the
  // first frame drawn in a task of its own after them; only then do animation frames run.
  void start(const std::vector<std::string>& firstImages) {
    renderer_.addTextures(work_, firstImages);
    work_.add([this] {
      emscripten_set_main_loop_arg(&BrowserLoop::tick, this, 0, 0);
      tick();  // the first frame now, not an animation frame later
      return IdleWork::Step::done;
    });
    queueWork();
  }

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
    const bool facesLoaded = facesIn() != 0;
    if (!held_ && facesLoaded) mirror_.tapRequested();
    if (loop_.step(facesLoaded) && !shown_) {
      shown_ = true;
      titleShown();
      planWork();  // the page's mirror of the title first, in a task after this frame's
    } else {
      mirror_.publish();
    }
    next_ = std::max(next_ + period_, now);
    const bool sounding = audio_.anyPlaying() && !hidden_;
    setSoundDevice(sounding);
    sleep(sounding);
  }

  // Pauses the main loop until it has work again, when that is more than a frame away.
  void sleep(bool sounding) {
    std::optional<RealClock::duration> idle;
    if (!loop_.holding()) {  // holding: the loader wakes it when an image is decoded
      const std::optional<Millis> due = loop_.idleTime();
      if (due && *due <= period_) return;
      if (due) idle = *due;
    }
    if (sounding) idle = std::min<RealClock::duration>(idle.value_or(kSoundCheck), kSoundCheck);
    paused_ = true;
    emscripten_pause_main_loop();
    if (!idle) return;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*idle).count();
    timer_ = ++sleep_;
    emscripten_async_call(&BrowserLoop::timerDue, this, static_cast<int>(ms));
  }

  // What the first frame did not need: the page's mirror of the screen, the sound (the
  // browser plays none before the first touch anyway; a sound played sooner is decoded
  // then), the shader programs the next screen's draws use, then the next screen's textures.
  void planWork() {
    work_.add([this] {
      mirror_.publish();
      return IdleWork::Step::done;
    });
    work_.add(
        [this] { return audio_.loadPending() ? IdleWork::Step::more : IdleWork::Step::done; });
    renderer_.addShaders(work_);
    renderer_.addTextures(work_, nextImages_);
    queueWork();
  }

  // The work left for after the first frame measures text: it joins the work ahead once the
  // faces are in.
  void takeMeasuringWork() {
    if (measuring_.empty() || facesIn() == 0) return;
    for (auto& job : std::exchange(measuring_, {})) {
      work_.add([job = std::move(job)] {
        job();
        return IdleWork::Step::done;
      });
    }
    queueWork();
  }

  // One piece of the work ahead a task, queued behind what the browser has waiting.
  void queueWork() {
    if (workQueued_ || work_.empty() || work_.waiting()) return;
    workQueued_ = true;
    emscripten_set_immediate(&BrowserLoop::workDue, this);
  }

  static void workDue(void* self) {
    auto* loop = static_cast<BrowserLoop*>(self);
    loop->workQueued_ = false;
    if (loop->work_.runOne()) {
      loop->queueWork();
    } else if (loop->work_.empty() && loop->shown_) {
      workAheadDone();
    }
  }

  static void timerDue(void* self) {
    auto* loop = static_cast<BrowserLoop*>(self);
    if (loop->timer_ == loop->sleep_) loop->wake();
  }

  // Every event wakes the loop. A hidden tab gets no animation frames, so its events wait in
  // the queue until it is shown again: the sound is silenced the moment the tab hides. The
  // queued event pauses the game itself on the next frame, before the one that resumes it.
  static int watch(void* self, SDL_Event* event) {
    auto* loop = static_cast<BrowserLoop*>(self);
    if (event->type == SDL_WINDOWEVENT) {
      const Uint8 what = event->window.event;
      if (what == SDL_WINDOWEVENT_HIDDEN || what == SDL_WINDOWEVENT_MINIMIZED) {
        loop->hidden_ = true;
        loop->audio_.pauseAll();
        setSoundDevice(false);
      } else if (what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_RESTORED) {
        loop->hidden_ = false;
      }
    }
    loop->wake();
    return 0;
  }

  WindowLoop loop_;
  SdlWindow& window_;
  StageRenderer& renderer_;
  PlatformAudio& audio_;
  std::vector<std::string> nextImages_;
  IdleWork work_;
  std::vector<std::function<void()>> measuring_;
  bool workQueued_ = false;
  ScreenMirror mirror_;
  bool held_ = false;
  RealClock::duration period_;
  RealClock::time_point next_;
  bool shown_ = false;
  bool paused_ = false;
  bool hidden_ = false;
  unsigned long sleep_ = 0;  // counts sleeps and wakes, so that a stale timer does nothing
  unsigned long timer_ = 0;
};

}  // namespace

void runInBrowser(Engine& engine, SdlWindow& window, StageRenderer& renderer, PlatformAudio& audio,
                  const std::vector<std::string>& firstImages,
                  const std::vector<std::string>& nextImages) {
  // Lives as long as the page.
  auto* loop = new BrowserLoop(engine, window, renderer, audio, nextImages);
  EM_ASM({
    if (Module.onGameLoop) Module.onGameLoop();
  });
  loop->start(firstImages);
}

}  // namespace platform::sdl

// The page's loader calls this when an image it was decoding is ready (web/pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE void loop_wake(void* loop) {
  static_cast<platform::sdl::BrowserLoop*>(loop)->wake();
}

// The page's mirror of the screen taps a target through this (web/app.js).
extern "C" EMSCRIPTEN_KEEPALIVE void loop_tap_target(void* loop, int summary, int index) {
  auto* self = static_cast<platform::sdl::BrowserLoop*>(loop);
  self->mirror().requestTap(summary, index);
  self->wake();
}

// The page holds the game (a phone turned sideways, a question before leaving) and lets go.
extern "C" EMSCRIPTEN_KEEPALIVE void loop_hold(void* loop, int held) {
  static_cast<platform::sdl::BrowserLoop*>(loop)->hold(held != 0);
}
