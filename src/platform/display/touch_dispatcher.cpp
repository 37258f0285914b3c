/*
 * Follows one touch at a time from press to release or cancel. The press picks a target by hit
 * test and keeps it weakly in focus_; later phases go to that object without a new hit test,
 * through deliver, which traces and then calls the handler. abandoned_ marks a touch that met a
 * block, and keeps its later phases from being delivered even if the block lifts meanwhile.
 */
#include "platform/display/touch_dispatcher.h"

#include <cmath>
#include <string>

namespace platform {

namespace {

// Rounds to whole units: a press at (10.4, 20.6) that hits nothing reads "began 10 21 -> none".
std::string traceDetails(TouchPhase phase, Point p, std::string_view who) {
  return std::string(phaseName(phase)) + " " + std::to_string(std::lround(p.x)) + " " +
         std::to_string(std::lround(p.y)) + " -> " + std::string(who);
}

}  // namespace

void TouchDispatcher::press(Point p) {
  last_ = p;
  focus_.reset();
  abandoned_ = false;
  if (isBlocked()) {
    abandoned_ = true;
    return;
  }
  const auto target = stage_.hitTest(p);
  if (!target) {
    trace_.write("touch", traceDetails(TouchPhase::Began, p, "none"));
    return;
  }
  focus_ = target;
  deliver(target, TouchPhase::Began, p);
}

void TouchDispatcher::move(Point p) {
  last_ = p;
  if (abandoned_) return;
  if (isBlocked()) {
    abandon();
    return;
  }
  const auto target = focus_.lock();
  if (!target || !target->isOnStage()) return;
  deliver(target, TouchPhase::Moved, p);
}

void TouchDispatcher::release(Point p) {
  last_ = p;
  const auto target = focus_.lock();
  // Worked out before the state is cleared below; clearing comes before the early return and the
  // delivery, so nothing carries over to the next touch.
  const bool dropped = abandoned_ || isBlocked();
  focus_.reset();
  abandoned_ = false;
  if (dropped || !target || !target->isOnStage()) return;
  const bool ended =
      target->isShown() && target->takesTouches() && target->touchBounds().contains(p);
  deliver(target, ended ? TouchPhase::Ended : TouchPhase::Cancelled, p);
}

void TouchDispatcher::cancel() {
  const auto target = focus_.lock();
  const bool dropped = abandoned_ || isBlocked();
  focus_.reset();
  abandoned_ = false;
  if (dropped || !target || !target->isOnStage()) return;
  // A cancel brings no point of its own, so the last one seen is sent.
  deliver(target, TouchPhase::Cancelled, last_);
}

void TouchDispatcher::abandon() {
  focus_.reset();
  abandoned_ = true;
}

void TouchDispatcher::deliver(const std::shared_ptr<DisplayObject>& target, TouchPhase phase,
                              Point p) {
  trace_.write("touch", traceDetails(phase, p, target->name().empty() ? "-" : target->name()));
  const TouchEvent event{phase, p, target.get()};
  // `target` is held for the whole call: the handler may remove its own object.
  deferred_.runCallback([&] { target->handleTouch(event); });
}

}  // namespace platform
