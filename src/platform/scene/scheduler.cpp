/*
 * Runs one-shot timers and property tweens on a clock that advanceTo moves forward. It goes from
 * event to event in order of due time, and at each one sets the clock, steps the tweens and then
 * runs one timer or tween completion. Callbacks go through `deferred_` and may add events, which
 * the same advance also runs if they fall due in it. Each event shares a cancelled flag with its
 * handle, and an optional guard drops it when its owner has gone.
 */
#include "platform/scene/scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/display/display_object.h"

namespace platform {

struct Scheduler::Tween {
  // Held weakly, so a pending tween does not keep its object alive.
  std::weak_ptr<DisplayObject> target;
  Millis start;
  Millis end;
  unsigned long order;
  TweenTo from;  // the starting values of the properties `to` names
  TweenTo to;
  std::function<void()> onComplete;
  // No guard at all means no owner to outlive. An empty weak_ptr would not do for that, since it
  // counts as expired.
  std::optional<std::weak_ptr<const void>> guard;
  std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);

  // Returns false, touching nothing, once cancelled, the target has gone from the stage or the
  // guard has expired.
  bool writeAt(Millis t) const {
    if (*cancelled || (guard && guard->expired())) return false;
    const auto object = target.lock();
    if (!object || !object->isOnStage()) return false;
    // From 1000 to 1400 ms, t = 1100 gives 0.25, so an alpha going from 1 to 0 is written as 0.75.
    // A tween of no length goes straight to 1, which avoids dividing by zero.
    const double f = end > start
                         ? std::clamp(double((t - start).count()) / (end - start).count(), 0.0, 1.0)
                         : 1.0;
    // The end value is written as given, not computed, so a finished tween lands exactly.
    const auto at = [f](std::optional<double> a, std::optional<double> b, double current) {
      // A property the tween does not name keeps its present value, so a tween of x alone leaves y
      // to whatever else moves it.
      if (!b) return current;
      return f >= 1 ? *b : *a + (*b - *a) * f;
    };
    if (to.x || to.y)
      object->setPosition(at(from.x, to.x, object->x()), at(from.y, to.y, object->y()));
    if (to.alpha) object->setAlpha(at(from.alpha, to.alpha, object->alpha()));
    if (to.xScale || to.yScale) {
      object->setScale(at(from.xScale, to.xScale, object->xScale()),
                       at(from.yScale, to.yScale, object->yScale()));
    }
    return true;
  }
};

// The next event is the timer or tween completion with the smallest (due, order).
struct Scheduler::Due {
  Millis due;
  unsigned long order;
  bool isTimer;
  // Index into `timers_` or `tweens_`, good only until that list changes.
  std::size_t index;

  // Timers and tweens draw `order` from one counter, so of two events due together the one added
  // first runs first.
  bool before(const Due& other) const {
    return due < other.due || (due == other.due && order < other.order);
  }
};

Scheduled Scheduler::after(Millis delay, std::function<void()> fn) {
  return addTimer(delay, std::nullopt, std::move(fn));
}

Scheduled Scheduler::after(Millis delay, std::weak_ptr<const void> guard,
                           std::function<void()> fn) {
  return addTimer(delay, std::move(guard), std::move(fn));
}

Scheduled Scheduler::addTimer(Millis delay, std::optional<std::weak_ptr<const void>> guard,
                              std::function<void()> fn) {
  timers_.push_back(
      {clock_.now() + std::max(delay, Millis{0}), nextOrder_++, std::move(guard), std::move(fn)});
  // The handle shares the flag, so cancelling only marks the timer; the entry leaves the list
  // later.
  return Scheduled(timers_.back().cancelled);
}

Scheduled Scheduler::tween(const std::shared_ptr<DisplayObject>& target, TweenTo to,
                           Millis duration, std::function<void()> onComplete) {
  return addTween(target, to, duration, std::move(onComplete), std::nullopt);
}

Scheduled Scheduler::tween(const std::shared_ptr<DisplayObject>& target, TweenTo to,
                           Millis duration, std::function<void()> onComplete,
                           std::weak_ptr<const void> guard) {
  return addTween(target, to, duration, std::move(onComplete), std::move(guard));
}

Scheduled Scheduler::addTween(const std::shared_ptr<DisplayObject>& target, TweenTo to,
                              Millis duration, std::function<void()> onComplete,
                              std::optional<std::weak_ptr<const void>> guard) {
  if (!target) throw std::invalid_argument("tween: no target");
  // Starting values are read when the tween is added, not at its first step, so a tween meant to
  // follow another should be added when that one completes.
  const TweenTo from{target->x(), target->y(), target->alpha(), target->xScale(), target->yScale()};
  const Millis now = clock_.now();
  tweens_.push_back(
      std::make_shared<Tween>(Tween{target, now, now + std::max(duration, Millis{0}), nextOrder_++,
                                    from, to, std::move(onComplete), std::move(guard)}));
  return Scheduled(tweens_.back()->cancelled);
}

void Scheduler::advanceTo(Millis t) {
  // A cancelled timer goes here; a cancelled tween at its next step.
  std::erase_if(timers_, [](const Timer& timer) { return *timer.cancelled; });
  // With t = 250, a timer at 100 whose callback adds another 100 ms later fires at 100 and 200,
  // and the one due at 300 stays pending.
  while (const auto next = earliestDue(t)) {
    clock_.set(std::max(clock_.now(), next->due));
    // Tweens move before the callback runs, so a timer sees positions for its own time and
    // onComplete finds the end value already written.
    stepTweens(clock_.now());
    // Stepping drops tweens whose target went, so look again at what is due now.
    if (const auto due = earliestDue(clock_.now())) {
      if (due->isTimer) {
        fireTimer(due->index);
      } else {
        completeTween(due->index);
      }
    }
  }
  // Covers the stretch after the last event; the clock does not go back if t is already past.
  clock_.set(std::max(clock_.now(), t));
  stepTweens(clock_.now());
}

bool Scheduler::hasTweens() const {
  // A cancelled tween stays in the list until the next step, so a list that is not empty proves
  // nothing.
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [](const std::shared_ptr<Tween>& tween) { return !*tween->cancelled; });
}

std::optional<Millis> Scheduler::nextTimerDue() const {
  std::optional<Millis> next;
  for (const Timer& timer : timers_) {
    // Only the cancelled flag is looked at: a timer whose guard has expired still counts until it
    // falls due.
    if (!*timer.cancelled && (!next || timer.due < *next)) next = timer.due;
  }
  return next;
}

std::optional<Scheduler::Due> Scheduler::earliestDue(Millis limit) const {
  std::optional<Due> best;
  const auto consider = [&](const Due& candidate) {
    if (candidate.due <= limit && (!best || candidate.before(*best))) best = candidate;
  };
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    if (!*timers_[i].cancelled) consider({timers_[i].due, timers_[i].order, true, i});
  }
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    if (!*tweens_[i]->cancelled) consider({tweens_[i]->end, tweens_[i]->order, false, i});
  }
  return best;
}

// Both take the event out of its list before the callback, which may add new ones.
void Scheduler::fireTimer(std::size_t index) {
  // Moved to a local so that the function outlives its list entry while it runs.
  const Timer timer = std::move(timers_[index]);
  timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(index));
  // Dropped without a trace line or a call.
  if (timer.guard && timer.guard->expired()) return;
  trace_.write("timer.fire");
  if (timer.fn) deferred_.runCallback(timer.fn);
}

void Scheduler::completeTween(std::size_t index) {
  // This copy keeps the tween and its callback alive after the erase.
  const std::shared_ptr<Tween> tween = tweens_[index];
  tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(index));
  if (tween->guard && tween->guard->expired()) return;
  if (tween->onComplete) deferred_.runCallback(tween->onComplete);
}

void Scheduler::stepTweens(Millis t) {
  // The test does the work: writeAt sets the properties and returns false for a tween to drop,
  // whose onComplete then never runs. A finished tween stays until completeTween takes it out.
  std::erase_if(tweens_, [t](const std::shared_ptr<Tween>& tween) { return !tween->writeAt(t); });
}

}  // namespace platform
