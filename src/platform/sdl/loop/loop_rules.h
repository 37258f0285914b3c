#pragma once

#include <functional>
#include <optional>

#include "platform/engine.h"
#include "platform/sdl/loop/input_event.h"
#include "platform/sdl/loop/redraw_rule.h"
#include "platform/sdl/render/letterbox.h"
#include "platform/time/clock.h"

namespace platform::sdl {

// The window loop's decisions, apart from SDL: where pointer input goes, when the clock
// moves, when the app sleeps in the background and when a frame must be drawn (by the redraw
// rule, never in the background).
class LoopRules {
 public:
  struct Hooks {
    std::function<void()> pause;        // going to the background: silence the sound
    std::function<void()> resume;       // back in front
    std::function<void()> deviceReset;  // the renderer must reload its textures
  };

  LoopRules(Engine& engine, Hooks hooks)
      : engine_(engine), hooks_(std::move(hooks)), redraw_(engine.stage) {}

  // Pointer positions are in output pixels; `box` maps them to content units.
  void handle(const InputEvent& event, const Letterbox& box);
  // Moves the clock on by the real time since the last frame; nothing while paused.
  void frame(Millis elapsed);

  bool paused() const { return paused_; }
  // The player asked to end, or the trace can no longer be written.
  bool quitRequested() const { return quit_ || !engine_.trace.failure().empty(); }
  void requestQuit() { quit_ = true; }
  // Something on the stage changed since the last drawn frame, or the window needs it.
  bool needsDraw() const { return !paused_ && redraw_.needed(); }
  void drawn() { redraw_.drawn(); }
  // How long the loop may sleep before a frame has work again: nothing while a frame must be
  // drawn or something moves, the time to the next timer, or no limit (until an event comes)
  // when nothing is due, and always in the background.
  std::optional<Millis> idleTime() const;

 private:
  void pause();
  void resume();

  Engine& engine_;
  Hooks hooks_;
  bool paused_ = false;
  bool quit_ = false;
  RedrawRule redraw_;
};

}  // namespace platform::sdl
