#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/deferred_actions.h"
#include "platform/trace.h"

namespace platform {

class DisplayObject;

// Target values of a tween; properties left empty keep their value.
struct TweenTo {
  std::optional<double> x;
  std::optional<double> y;
  std::optional<double> alpha;
  std::optional<double> xScale;
  std::optional<double> yScale;
};

// One-shot timers and linear property tweens on the one clock. Nothing here can be
// cancelled: a timer given a guard, or a tween whose target has gone, simply does nothing.
class Scheduler {
 public:
  Scheduler(Clock& clock, DeferredActions& deferred, Trace& trace)
      : clock_(clock), deferred_(deferred), trace_(trace) {}

  void after(Millis delay, std::function<void()> fn);
  // Skipped if `guard` has expired by then (e.g. a scene's token after the scene went).
  void after(Millis delay, std::weak_ptr<const void> guard, std::function<void()> fn);

  // Moves the target's properties from their values now to `to` over `duration`, then calls
  // onComplete. Dropped, without the call, once the target is removed from the stage.
  void tween(const std::shared_ptr<DisplayObject>& target, TweenTo to, Millis duration,
             std::function<void()> onComplete = {});

  // Runs every timer and tween step due up to `t`, in time order, with the clock at each
  // event's own time, and leaves the clock at `t`.
  void advanceTo(Millis t);
  void advanceBy(Millis d) { advanceTo(clock_.now() + d); }

  bool hasTweens() const { return !tweens_.empty(); }
  std::optional<Millis> nextTimerDue() const;

 private:
  struct Timer {
    Millis due;
    unsigned long order;
    std::optional<std::weak_ptr<const void>> guard;
    std::function<void()> fn;
  };
  struct Tween;

  void stepTweens(Millis t);

  Clock& clock_;
  DeferredActions& deferred_;
  Trace& trace_;
  unsigned long nextOrder_ = 0;
  std::vector<Timer> timers_;
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace platform
