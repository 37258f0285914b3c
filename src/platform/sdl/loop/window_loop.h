#pragma once

// loop/: the game played live.
//   Asked: by start/, to run the game in its window until the player ends it.
//   Owns: WindowLoop, the SDL event pump, the real clock and the frames drawn in a window;
//   LoopRules, its decisions apart from SDL (background, quitting, sleeping, when to draw);
//   ImageWait, its wait for images still decoding;
//   RedrawRule, shared with the scripted run; EventTranslator, SDL's events as the game's
//   (with each platform's word on which fingers the system took away, touch_cancels.h).
//   In a page, BrowserLoop (web/) steps the WindowLoop from animation frames, sleeps while
//   nothing is due, does the work left for after the first frame and tells the page what the
//   screen shows (ScreenMirror).
//   Thread: the main thread only.

#include <chrono>
#include <functional>
#include <optional>

#include "platform/engine.h"
#include "platform/sdl/loop/event_translator.h"
#include "platform/sdl/loop/image_wait.h"
#include "platform/sdl/loop/loop_rules.h"

union SDL_Event;

namespace platform::sdl {

class PlatformAudio;
class SdlWindow;
class StageRenderer;

// The interactive run: events in, the clock on with real time, a frame drawn whenever the
// stage changed, config.framesPerSecond times a second at most.
class WindowLoop {
 public:
  WindowLoop(Engine& engine, SdlWindow& window, StageRenderer& renderer, PlatformAudio& audio);

  // Runs until the player closes the window or presses Escape (the back key on Android);
  // returns 0.
  int run();
  // One frame: the events so far, the clock moved on to now, the frame drawn if it must be;
  // true if it was. A loop driven from outside (a browser's) calls this once per frame; one
  // that cannot take input yet leaves the events queued, in order, for a later step.
  bool step(bool takeInput = true);
  // The frame to draw waits for its images (a browser or the decoder's workers decoding them):
  // the clock stands still.
  bool holding() const { return images_.holding(); }
  // How long nothing needs a step (see LoopRules::idleTime).
  std::optional<Millis> idleTime() const { return rules_.idleTime(); }
  bool quitRequested() const { return rules_.quitRequested(); }
  // Ends the run once the first frame has been presented (to time launches), `presented`
  // called as soon as it is, before the work that waited for it.
  void exitAfterFirstFrame(std::function<void()> presented) {
    exitAfterFirstFrame_ = true;
    presented_ = std::move(presented);
  }

 private:
  using RealClock = std::chrono::steady_clock;

  // Sleeps until `next` (for ever at time_point::max()) or the first event, which it handles;
  // true if one came.
  bool waitUntil(RealClock::time_point next);
  // When the frame after one stepped at `now` is due.
  RealClock::time_point nextFrame(RealClock::time_point now) const;
  void handle(const SDL_Event& event);
  // Moves the game's clock on to `now`, unless a frame waits for its images.
  void advanceClock(RealClock::time_point now);
  bool frame(RealClock::time_point now);

  Engine& engine_;
  SdlWindow& window_;
  StageRenderer& renderer_;
  PlatformAudio& audio_;
  EventTranslator translator_;
  LoopRules rules_;
  RealClock::duration period_;
  RealClock::time_point last_;
  bool exitAfterFirstFrame_ = false;
  std::function<void()> presented_;
  ImageWait images_;
};

}  // namespace platform::sdl
