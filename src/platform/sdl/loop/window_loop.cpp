#include "platform/sdl/loop/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/sdl/audio/platform_audio.h"
#include "platform/sdl/render/sdl_window.h"
#include "platform/sdl/render/stage_renderer.h"

namespace platform::sdl {

WindowLoop::WindowLoop(Engine& engine, SdlWindow& window, StageRenderer& renderer,
                       PlatformAudio& audio)
    : engine_(engine),
      window_(window),
      renderer_(renderer),
      audio_(audio),
      rules_(engine, {[this, &audio] {
                        translator_.reset();
                        audio.pauseAll();
                      },
                      [&audio] { audio.resumeAll(); }, [&renderer] { renderer.deviceReset(); }}),
      period_(std::chrono::duration_cast<RealClock::duration>(
          std::chrono::duration<double>(1.0 / std::max(1, engine.config.framesPerSecond)))),
      last_(RealClock::now()) {
  renderer_.drawWithoutWaiting();
}

int WindowLoop::run() {
  last_ = RealClock::now();
  RealClock::time_point next = last_;
  RealClock::time_point stepped = last_ - period_;
  while (!rules_.quitRequested()) {
    // An event may have work for the next frame, which still keeps to the frame rate.
    if (waitUntil(next)) next = std::min(next, stepped + period_);
    const RealClock::time_point now = RealClock::now();
    if (rules_.quitRequested() || now < next) continue;
    // What the first frame did not wait for (the sound device, the sounds' decodes) right
    // after it.
    if (step() && !rules_.quitRequested()) {
      while (audio_.loadPending()) {
      }
    }
    stepped = now;
    // A decode under way wakes nobody: it is looked at again each frame, events answered
    // meanwhile.
    next = images_.polls(rules_.paused()) ? now + period_ : nextFrame(now);
  }
  return 0;
}

bool WindowLoop::step(bool takeInput) {
  SDL_Event event;
  while (takeInput && !rules_.quitRequested() && SDL_PollEvent(&event)) handle(event);
  return !rules_.quitRequested() && frame(RealClock::now());
}

WindowLoop::RealClock::time_point WindowLoop::nextFrame(RealClock::time_point now) const {
  const std::optional<Millis> idle = rules_.idleTime();
  if (!idle) return RealClock::time_point::max();
  return now + std::max(period_, std::chrono::duration_cast<RealClock::duration>(*idle));
}

bool WindowLoop::waitUntil(RealClock::time_point next) {
  SDL_Event event;
  int got = 0;
  if (next == RealClock::time_point::max()) {
    got = SDL_WaitEvent(&event);
  } else {
    const auto left = std::chrono::ceil<Millis>(next - RealClock::now());
    got = SDL_WaitEventTimeout(&event, static_cast<int>(std::max(left, Millis{0}).count()));
  }
  if (got == 0) return false;
  // After a long sleep the clock catches up first, so that what the event starts is timed
  // from now.
  advanceClock(RealClock::now());
  handle(event);
  return true;
}

void WindowLoop::handle(const SDL_Event& event) {
  const bool wasPaused = rules_.paused();
  const InputEvent input = translator_.translate(event, window_.outputSize(), window_.windowSize());
  rules_.handle(input, renderer_.letterbox(engine_.stage));
  // The time spent in the background never reaches the game's clock.
  if (wasPaused && !rules_.paused()) last_ = RealClock::now();
}

void WindowLoop::advanceClock(RealClock::time_point now) {
  if (images_.clockStands(renderer_.ready(engine_.stage))) {
    last_ = now;
    return;
  }
  const auto elapsed = std::chrono::floor<Millis>(now - last_);
  last_ += elapsed;  // the remainder carries over, so the clock does not drift
  rules_.frame(elapsed);
}

bool WindowLoop::frame(RealClock::time_point now) {
  // Input and the page go on while a frame waits for its images.
  advanceClock(now);
  const bool ready = renderer_.ready(engine_.stage);
  if (images_.decide(rules_.needsDraw(), rules_.paused(), ready) != ImageWait::Frame::draw) {
    return false;
  }
  images_.drawn(renderer_.draw(engine_.stage));
  window_.present();
  if (presented_) std::exchange(presented_, nullptr)();
  rules_.drawn();
  if (exitAfterFirstFrame_) rules_.requestQuit();
  return true;
}

}  // namespace platform::sdl
