#pragma once

#include <functional>
#include <memory>

#include "platform/scene/scheduler.h"
#include "platform/time/clock.h"
#include "platform/time/scheduled.h"

namespace platform {

class DisplayObject;

// One scene's timers and tweens. They live no longer than the scene: once it has been
// removed, whatever is still pending is dropped without a call, so no callback can reach a
// scene that is gone. A tween is also dropped when its target leaves the stage. Each hands
// back its handle, for a scene that stops one itself before that.
class SceneTimers {
 public:
  SceneTimers() = default;
  SceneTimers(const SceneTimers&) = delete;
  SceneTimers& operator=(const SceneTimers&) = delete;

  // One-shot: calls fn after `delay`, unless the scene has gone by then.
  Scheduled after(Millis delay, std::function<void()> fn);
  // As Scheduler::tween, and dropped with the scene.
  Scheduled tween(const std::shared_ptr<DisplayObject>& target, TweenTo to, Millis duration,
                  std::function<void()> onComplete = {});

 private:
  friend class SceneManager;
  void attach(Scheduler& scheduler) { scheduler_ = &scheduler; }
  Scheduler& scheduler() const;

  Scheduler* scheduler_ = nullptr;
  // Expires with the scene; every pending callback checks it.
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace platform
