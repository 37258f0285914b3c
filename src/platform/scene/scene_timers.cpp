/*
 * Passes a scene's timers and tweens on to the Scheduler with a weak reference to `alive_` as
 * guard, which expires with the scene.
 */
#include "platform/scene/scene_timers.h"

#include <stdexcept>

namespace platform {

Scheduler& SceneTimers::scheduler() const {
  // Null until attach, so a scene's constructor is too early to start timers.
  if (!scheduler_) throw std::logic_error("a scene's timers run only once the scene is loaded");
  return *scheduler_;
}

Scheduled SceneTimers::after(Millis delay, std::function<void()> fn) {
  return scheduler().after(delay, std::weak_ptr<const void>(alive_), std::move(fn));
}

Scheduled SceneTimers::tween(const std::shared_ptr<DisplayObject>& target, TweenTo to,
                             Millis duration, std::function<void()> onComplete) {
  return scheduler().tween(target, to, duration, std::move(onComplete),
                           std::weak_ptr<const void>(alive_));
}

}  // namespace platform
