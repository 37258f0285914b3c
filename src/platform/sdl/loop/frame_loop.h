#pragma once

#include <chrono>
#include <optional>

#include "platform/engine.h"
#include "platform/sdl/loop/event_translator.h"
#include "platform/sdl/loop/frame_driver.h"

union SDL_Event;

namespace platform::sdl {

class SdlAudio;
class SdlWindow;
class StageRenderer;

// The interactive run: events in, the clock on with real time, a frame drawn whenever the
// stage changed, config.framesPerSecond times a second at most.
class FrameLoop {
 public:
  FrameLoop(Engine& engine, SdlWindow& window, StageRenderer& renderer, SdlAudio& audio);

  // Runs until the player closes the window or presses Escape (the back key on Android);
  // returns 0.
  int run();
  // One frame: the events so far, the clock moved on to now, the frame drawn if it must be;
  // true if it was. A loop driven from outside (a browser's) calls this once per frame.
  bool step();
  // The frame to draw waits for its images (a browser decoding them): the clock stands still.
  bool holding() const { return holding_; }
  // How long nothing needs a step (see FrameDriver::idleTime).
  std::optional<Millis> idleTime() const { return driver_.idleTime(); }
  bool quitRequested() const { return driver_.quitRequested(); }
  // Ends the run once the first frame has been presented (to time launches).
  void exitAfterFirstFrame() { exitAfterFirstFrame_ = true; }

 private:
  using RealClock = std::chrono::steady_clock;

  // Sleeps until `next` (for ever at time_point::max()) or the first event, which it handles;
  // true if one came.
  bool waitUntil(RealClock::time_point next);
  // When the frame after one stepped at `now` is due.
  RealClock::time_point nextFrame(RealClock::time_point now) const;
  void handle(const SDL_Event& event);
  void advanceClock(RealClock::time_point now);
  bool frame(RealClock::time_point now);

  Engine& engine_;
  SdlWindow& window_;
  StageRenderer& renderer_;
  EventTranslator translator_;
  FrameDriver driver_;
  RealClock::duration period_;
  RealClock::time_point last_;
  bool exitAfterFirstFrame_ = false;
  bool holding_ = false;
};

}  // namespace platform::sdl
