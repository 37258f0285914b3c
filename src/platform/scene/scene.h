#pragma once

#include "platform/display/display_object.h"
#include "platform/scene/scene_timers.h"

namespace platform {

// A screen. The manager calls load once per load, create once after it, enter each time the
// scene has become current (after the transition into it) and exit when another scene
// replaces it. The view belongs to the manager; the scene builds into it. A request or removal
// made inside a hook is applied after the hook returns, so a scene is never destroyed inside
// one of its own hooks. A scene starts its timers and tweens through timers(), never through
// the scheduler itself, so that none of them outlives it.
class Scene {
 public:
  virtual ~Scene() = default;
  virtual void load() {}
  virtual void create(Group& /*view*/) {}
  virtual void enter(Group& /*view*/) {}
  virtual void exit(Group& /*view*/) {}

 protected:
  SceneTimers& timers() { return timers_; }

 private:
  friend class SceneManager;
  SceneTimers timers_;
};

}  // namespace platform
