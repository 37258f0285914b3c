#pragma once

#include <functional>
#include <memory>

#include "platform/deferred_actions.h"
#include "platform/stage.h"
#include "platform/touch.h"
#include "platform/trace.h"

namespace platform {

// Turns raw pointer phases into touch events on display objects. The press goes to the
// topmost shown object that takes touches; that object then gets the touch's later phases,
// and a release outside its bounds arrives as "cancelled". While `blocked` says so (a scene
// transition runs) no touch reaches anything.
class TouchDispatcher {
 public:
  TouchDispatcher(Stage& stage, DeferredActions& deferred, Trace& trace,
                  std::function<bool()> blocked = {})
      : stage_(stage), deferred_(deferred), trace_(trace), blocked_(std::move(blocked)) {}

  void setBlocked(std::function<bool()> blocked) { blocked_ = std::move(blocked); }

  void press(Point p);
  void move(Point p);
  void release(Point p);
  // The system took the touch away (e.g. the app went to the background).
  void cancel();

 private:
  void deliver(TouchPhase phase, Point p);

  Stage& stage_;
  DeferredActions& deferred_;
  Trace& trace_;
  std::function<bool()> blocked_;
  std::weak_ptr<DisplayObject> focus_;
  Point last_;
};

}  // namespace platform
