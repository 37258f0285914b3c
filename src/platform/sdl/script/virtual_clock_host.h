#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/run/script.h"
#include "platform/sdl/loop/input_event.h"
#include "platform/sdl/loop/redraw_rule.h"

namespace platform::sdl {

// Plays a script against the engine on the virtual clock. Time moves in whole frames, their
// boundaries at round(k × 1000 / fps) ms so that fps frames make exactly one second; a wait
// that ends between two boundaries stops there and the next one picks up from it. After each
// step the window's events are taken (the script drives the pointer, so only quitting and
// what spoils the shown frame count) and the frame is drawn by the window loop's rule. A step
// that changed what the overlay holds traces `overlay NAME …` (NAME(hidden) for a hidden one,
// `none` once it is empty), so a run's trace shows which panels stand over the scenes. Steps
// in which nothing could change (no tween running, no timer due, nothing to draw) are skipped,
// so a long wait costs what happens in it, not its length.
class VirtualClockHost : public ScriptHost {
 public:
  struct Hooks {
    std::function<std::vector<InputKind>()> pump;        // the window's events since last asked
    std::function<void()> deviceReset;                   // the renderer must reload its textures
    std::function<void()> draw;                          // draws and shows the frame; null: hidden
    std::function<bool(const std::string&)> screenshot;  // draws and saves the frame
    std::function<bool(const std::string&)> contrast;    // measures the frame's texts
  };

  VirtualClockHost(Engine& engine, int framesPerSecond, Hooks hooks)
      : engine_(engine),
        fps_(framesPerSecond > 0 ? framesPerSecond : 30),
        hooks_(std::move(hooks)),
        redraw_(engine.stage) {}

  void advance(Millis duration) override;
  void press(Point p) override { engine_.touches.press(p); }
  void move(Point p) override { engine_.touches.move(p); }
  void release(Point p) override { engine_.touches.release(p); }
  void cancel() override { engine_.touches.cancel(); }
  bool centreOf(const std::string& name, Point& centre) const override;
  bool screenshot(const std::string& file) override;
  bool contrast(const std::string& file) override;
  // The game asked to end, or its trace can no longer be written.
  bool quitRequested() const override { return quit_ || !engine_.trace.failure().empty(); }

  // The time of frame boundary k.
  Millis frameTime(long long k) const;
  // The first boundary from the last one reached that is at or after t.
  long long frameAtOrAfter(Millis t) const;

 private:
  void afterStep();
  void traceOverlay();

  Engine& engine_;
  int fps_;
  Hooks hooks_;
  RedrawRule redraw_;
  long long frame_ = 0;  // the last boundary reached or passed
  bool quit_ = false;
  std::string overlay_ = "none";
};

}  // namespace platform::sdl
