#pragma once

#include <deque>
#include <functional>

namespace platform {

// Scene requests made inside a handler must not switch scenes under that handler. Every
// callback the engine makes (touch, timer, tween, scene hook) runs inside a scope; actions
// deferred there run, in the order made, once the outermost scope has returned.
class DeferredActions {
 public:
  // Runs `fn` inside a callback scope, then drains the queue if this was the outermost one.
  void runCallback(const std::function<void()>& fn);

  // Runs `action` now when no callback is running, otherwise after the outermost one returns.
  void defer(std::function<void()> action);

  bool inCallback() const { return depth_ > 0; }

 private:
  void drain();

  int depth_ = 0;
  bool draining_ = false;
  std::deque<std::function<void()>> queue_;
};

}  // namespace platform
