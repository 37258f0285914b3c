#pragma once

#include <functional>
#include <memory>

#include "platform/display/stage.h"
#include "platform/display/touch.h"
#include "platform/services/trace.h"
#include "platform/time/deferred_actions.h"

namespace platform {

// Turns raw pointer phases into touch events on display objects. The press goes to the
// topmost shown object that takes touches; that object then gets the touch's later phases,
// and a release outside its bounds (or once it is hidden or no longer takes touches) arrives
// as "cancelled". An object removed from the stage meanwhile gets nothing more. While
// `blocked` says so (a scene transition runs) no touch reaches anything, and a touch that met
// the block loses the rest of its phases too.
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
  void deliver(const std::shared_ptr<DisplayObject>& target, TouchPhase phase, Point p);
  bool isBlocked() const { return blocked_ && blocked_(); }
  // Drops the touch under way: its remaining phases go nowhere.
  void abandon();

  Stage& stage_;
  DeferredActions& deferred_;
  Trace& trace_;
  std::function<bool()> blocked_;
  std::weak_ptr<DisplayObject> focus_;
  bool abandoned_ = false;
  Point last_;
};

}  // namespace platform
