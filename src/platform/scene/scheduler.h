#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/trace.h"
#include "platform/time/clock.h"
#include "platform/time/deferred_actions.h"
#include "platform/time/scheduled.h"

namespace platform {

class DisplayObject;

// Target values of a tween; properties left empty keep their value. The defaults are spelled
// out so that designated initializers (TweenTo{.alpha = 0.0}) compile without warnings.
struct TweenTo {
  std::optional<double> x = std::nullopt;
  std::optional<double> y = std::nullopt;
  std::optional<double> alpha = std::nullopt;
  std::optional<double> xScale = std::nullopt;
  std::optional<double> yScale = std::nullopt;
};

// One-shot timers and linear property tweens on the one clock. Each hands back a handle that
// cancels it; besides, a timer or tween given a guard, or a tween whose target has gone, simply
// does nothing. Every callback runs inside a deferred-actions scope, with the clock at its own
// due time.
class Scheduler {
 public:
  Scheduler(Clock& clock, DeferredActions& deferred, Trace& trace)
      : clock_(clock), deferred_(deferred), trace_(trace) {}

  Scheduled after(Millis delay, std::function<void()> fn);
  // Skipped if `guard` has expired by then (e.g. a scene's token after the scene went).
  Scheduled after(Millis delay, std::weak_ptr<const void> guard, std::function<void()> fn);

  // Moves the target's properties from their values now to `to` over `duration`, then calls
  // onComplete. Dropped, without the call, once the target is removed from the stage. Even a
  // zero duration completes at the next advance, never inside this call.
  Scheduled tween(const std::shared_ptr<DisplayObject>& target, TweenTo to, Millis duration,
                  std::function<void()> onComplete = {});
  // The same, also dropped once `guard` has expired.
  Scheduled tween(const std::shared_ptr<DisplayObject>& target, TweenTo to, Millis duration,
                  std::function<void()> onComplete, std::weak_ptr<const void> guard);

  // Runs every timer and tween completion due up to `t`, in time order (ties in the order
  // made), with the clock at each event's own time; then sets the running tweens to their
  // values at `t` and leaves the clock there.
  void advanceTo(Millis t);
  void advanceBy(Millis d) { advanceTo(clock_.now() + d); }

  bool hasTweens() const;
  std::optional<Millis> nextTimerDue() const;

 private:
  struct Timer {
    Millis due;
    unsigned long order;
    std::optional<std::weak_ptr<const void>> guard;
    std::function<void()> fn;
    std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
  };
  struct Tween;
  struct Due;

  Scheduled addTween(const std::shared_ptr<DisplayObject>& target, TweenTo to, Millis duration,
                     std::function<void()> onComplete,
                     std::optional<std::weak_ptr<const void>> guard);
  Scheduled addTimer(Millis delay, std::optional<std::weak_ptr<const void>> guard,
                     std::function<void()> fn);
  // The first timer or tween completion due by `limit`, if any.
  std::optional<Due> earliestDue(Millis limit) const;
  void fireTimer(std::size_t index);
  void completeTween(std::size_t index);
  // Writes every live tween's values at `t` and drops those whose target has gone.
  void stepTweens(Millis t);

  Clock& clock_;
  DeferredActions& deferred_;
  Trace& trace_;
  unsigned long nextOrder_ = 0;
  std::vector<Timer> timers_;
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace platform
