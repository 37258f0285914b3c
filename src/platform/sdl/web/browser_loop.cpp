// In the browser the page owns the loop: the same frame loop as the desktop's, run by
// emscripten_set_main_loop one frame per animation frame. The browser sends no animation
// frames to a hidden tab, and SDL reports it hidden, so nothing is drawn there and the clock
// stands still.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>

#include "platform/sdl/event_translator.h"
#include "platform/sdl/frame_driver.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/stage_renderer.h"

namespace platform::sdl {

namespace {

using RealClock = std::chrono::steady_clock;

class BrowserLoop {
 public:
  BrowserLoop(Engine& engine, SdlWindow& window, StageRenderer& renderer, SdlAudio& audio)
      : engine_(engine),
        window_(window),
        renderer_(renderer),
        driver_(engine, {[this, &audio] {
                           translator_.reset();
                           audio.pauseAll();
                         },
                         [&audio] { audio.resumeAll(); }, [&renderer] { renderer.deviceReset(); }}),
        period_(std::chrono::duration_cast<RealClock::duration>(
            std::chrono::duration<double>(1.0 / std::max(1, engine.config.framesPerSecond)))),
        last_(RealClock::now()),
        next_(last_) {
    SDL_AddEventWatch(&BrowserLoop::watch, this);
  }

  static void tick(void* loop) { static_cast<BrowserLoop*>(loop)->tick(); }

 private:
  void tick() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    const RealClock::time_point now = RealClock::now();
    // Animation frames come faster than the game's frame rate: skip those before the next.
    if (now < next_) return;
    frame(now);
    next_ = std::max(next_ + period_, now);
  }

  // A hidden tab gets no more frames, so the queue would wait until it is shown again: going
  // to the background is taken as it happens, to silence the sound at once. (Handled again
  // from the queue later, which changes nothing.)
  static int watch(void* loop, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN) {
      static_cast<BrowserLoop*>(loop)->handle(*event);
    }
    return 0;
  }

  void handle(const SDL_Event& event) {
    const bool wasPaused = driver_.paused();
    const InputEvent input =
        translator_.translate(event, window_.outputSize(), window_.windowSize());
    // A page is not closed by the game: Escape and the back key do nothing here.
    if (input.kind == InputKind::Quit) return;
    driver_.handle(input, renderer_.letterbox(engine_.stage));
    // The time spent in the background never reaches the game's clock.
    if (wasPaused && !driver_.paused()) last_ = RealClock::now();
  }

  void frame(RealClock::time_point now) {
    const auto elapsed = std::chrono::floor<Millis>(now - last_);
    last_ += elapsed;  // the remainder carries over, so the clock does not drift
    driver_.frame(elapsed);
    if (!driver_.needsDraw()) return;
    renderer_.draw(engine_.stage);
    window_.present();
    driver_.drawn();
  }

  Engine& engine_;
  SdlWindow& window_;
  StageRenderer& renderer_;
  EventTranslator translator_;
  FrameDriver driver_;
  RealClock::duration period_;
  RealClock::time_point last_;
  RealClock::time_point next_;
};

}  // namespace

int runFrameLoop(Engine& engine, SdlWindow& window, StageRenderer& renderer, SdlAudio& audio) {
  // Lives as long as the page, as does everything it refers to: emscripten leaves main here
  // without running a destructor, but the stack is reused, so the loop is on the heap.
  auto* loop = new BrowserLoop(engine, window, renderer, audio);
  emscripten_set_main_loop_arg(&BrowserLoop::tick, loop, 0, 1);
  return 0;  // not reached
}

}  // namespace platform::sdl
