/*
 * Runs the game in real time: each round waits for the next step's due time or an event, drains
 * the event queue, moves the engine's clock on by whole milliseconds and draws if the driver asks
 * for it. Events go through the translator to the driver, whose hooks capture the audio and
 * renderer by reference, so both must outlive the loop.
 */
#include "platform/sdl/frame_loop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/stage_renderer.h"

namespace platform::sdl {

namespace {

// In the background nothing is due, but a check now and then costs nothing.
constexpr Millis kPausedWait{250};

}  // namespace

FrameLoop::FrameLoop(Engine& engine, SdlWindow& window, StageRenderer& renderer, SdlAudio& audio)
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
      last_(RealClock::now()) {}

int FrameLoop::run() {
  last_ = RealClock::now();
  RealClock::time_point next = last_;
  while (!driver_.quitRequested()) {
    waitUntil(next);
    const RealClock::time_point now = RealClock::now();
    // An event can end the wait early; it has been handled by then, but the step still keeps to
    // its time.
    if (driver_.quitRequested() || now < next) continue;
    step();
    // Missed frames are skipped, not run in a burst: with a 20 ms period, a step due at 100 and
    // begun at 105 puts the next at 120, one begun at 150 puts it at 150.
    next = std::max(next + period_, now);
  }
  return 0;
}

void FrameLoop::step() {
  SDL_Event event;
  while (!driver_.quitRequested() && SDL_PollEvent(&event)) handle(event);
  if (!driver_.quitRequested()) frame(RealClock::now());
}

void FrameLoop::waitUntil(RealClock::time_point next) {
  // Rounded up, so that 0.4 ms left sleeps 1 ms instead of spinning on a zero timeout.
  const auto left = std::chrono::ceil<Millis>(next - RealClock::now());
  const Millis wait = driver_.paused() ? kPausedWait : std::max(left, Millis{0});
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(wait.count())) != 0) handle(event);
}

void FrameLoop::handle(const SDL_Event& event) {
  const bool wasPaused = driver_.paused();
  const InputEvent input = translator_.translate(event, window_.outputSize(), window_.windowSize());
  driver_.handle(input, renderer_.letterbox(engine_.stage));
  // The time spent in the background never reaches the game's clock.
  if (wasPaused && !driver_.paused()) last_ = RealClock::now();
}

void FrameLoop::frame(RealClock::time_point now) {
  const auto elapsed = std::chrono::floor<Millis>(now - last_);
  last_ += elapsed;  // the remainder carries over, so the clock does not drift
  driver_.frame(elapsed);
  if (!driver_.needsDraw()) return;
  renderer_.draw(engine_.stage);
  window_.present();
  driver_.drawn();
  if (exitAfterFirstFrame_) driver_.requestQuit();
}

}  // namespace platform::sdl
