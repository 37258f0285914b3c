#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/run/script.h"

namespace platform::sdl {

// Plays a script against the engine on the virtual clock. Time moves in whole frames, their
// boundaries at round(k × 1000 / fps) ms so that fps frames make exactly one second; a wait
// that ends between two boundaries stops there and the next one picks up from it.
class FrameScriptHost : public ScriptHost {
 public:
  struct Hooks {
    std::function<bool()> pump;       // after each step: handles window events; false to quit
    std::function<void()> drawFrame;  // after each step, when shown
    std::function<bool(const std::string&)> screenshot;  // draws and saves the frame
  };

  FrameScriptHost(Engine& engine, int framesPerSecond, Hooks hooks)
      : engine_(engine),
        fps_(framesPerSecond > 0 ? framesPerSecond : 30),
        hooks_(std::move(hooks)) {}

  void advance(Millis duration) override;
  void press(Point p) override { engine_.touches.press(p); }
  void move(Point p) override { engine_.touches.move(p); }
  void release(Point p) override { engine_.touches.release(p); }
  bool centreOf(const std::string& name, Point& centre) const override;
  bool screenshot(const std::string& file) override;
  bool quitRequested() const override { return quit_; }

  // The time of frame boundary k.
  Millis frameTime(long long k) const;

 private:
  Engine& engine_;
  int fps_;
  Hooks hooks_;
  long long frame_ = 0;  // the last boundary reached or passed
  bool quit_ = false;
};

}  // namespace platform::sdl
