#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/stage.h"
#include "platform/scene/scene.h"
#include "platform/scene/scheduler.h"
#include "platform/services/trace.h"
#include "platform/time/clock.h"
#include "platform/time/deferred_actions.h"

namespace platform {

// Fades the old view out over the first half and the new one in over the second.
struct Fade {
  Millis duration;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

// Scenes by name, created on their first request. A request or removal made while a callback
// runs is applied after it returns, in order. A request made during a transition waits for it
// to end; a removal does not: the scene fading out goes at once (the fade carries on), and
// removing the target ends the transition without entering it. A request for the scene that
// is current, or already the target of the transition under way, changes nothing. For B requested
// while A is current the hooks run as: exit A, load B and create B (the first time), the
// transition, enter B.
class SceneManager {
 public:
  SceneManager(Stage& stage, Scheduler& scheduler, DeferredActions& deferred, Trace& trace)
      : stage_(stage), scheduler_(scheduler), deferred_(deferred), trace_(trace) {}
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  ~SceneManager();

  void add(std::string name, SceneFactory factory);

  // All three throw std::invalid_argument for a name never added.
  void request(const std::string& name);
  void request(const std::string& name, Fade fade);
  // Destroys the scene's view and unloads it; nothing if it is not loaded.
  void remove(const std::string& name);
  // Destroys every loaded scene now, without hooks or trace, and forgets what was pending: the
  // end of a run, while everything the scenes were given still exists.
  void unloadAll();
  bool isRegistered(const std::string& name) const { return factories_.contains(name); }

  bool inTransition() const { return transition_.has_value(); }
  // The scene entered last; it stays current while a transition away from it runs, and is
  // empty once it has been removed.
  const std::string& current() const { return current_; }
  bool isLoaded(const std::string& name) const { return loaded_.contains(name); }

 private:
  struct Loaded {
    std::unique_ptr<Scene> scene;
    std::shared_ptr<Group> view;
  };
  struct Transition {
    std::string from;
    std::string to;
    // The new view's tween under way (its hold, then its fade-in); cancelled if the
    // transition ends before it does.
    Scheduled step;
  };

  // Runs `action` once no callback runs, as one callback scope of its own: every scene hook
  // runs inside such a scope (or a tween's), so what a hook requests or removes waits until the
  // whole action is done. Nothing once the manager has died.
  void later(std::function<void()> action);
  void apply(const std::string& name, std::optional<Fade> fade);
  void applyRemove(const std::string& name);
  Loaded& ensureLoaded(const std::string& name);
  void startFade(const std::string& from, const std::string& to, Fade fade);
  void finishTransition(bool enter);
  // The loaded scene's view, or null.
  std::shared_ptr<Group> viewOf(const std::string& name) const;

  Stage& stage_;
  Scheduler& scheduler_;
  DeferredActions& deferred_;
  Trace& trace_;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
  std::map<std::string, SceneFactory> factories_;
  std::map<std::string, Loaded> loaded_;
  std::string current_;
  std::optional<Transition> transition_;
  std::vector<std::function<void()>> afterTransition_;
};

}  // namespace platform
