#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/deferred_actions.h"
#include "platform/scene.h"
#include "platform/scheduler.h"
#include "platform/stage.h"
#include "platform/trace.h"

namespace platform {

struct Fade {
  Millis duration;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

// Scenes by name, created on their first request. A request made while a callback runs is
// applied after it returns, in order. A request for the scene that is current, or already
// the target of the transition under way, changes nothing.
class SceneManager {
 public:
  SceneManager(Stage& stage, Scheduler& scheduler, DeferredActions& deferred, Trace& trace)
      : stage_(stage), scheduler_(scheduler), deferred_(deferred), trace_(trace) {}
  ~SceneManager();

  void add(std::string name, SceneFactory factory);

  void request(const std::string& name);
  void request(const std::string& name, Fade fade);
  // Destroys the scene's view and unloads it; nothing if it is not loaded.
  void remove(const std::string& name);

  bool inTransition() const { return transition_.has_value(); }
  const std::string& current() const { return current_; }
  bool isLoaded(const std::string& name) const { return loaded_.contains(name); }
  // Lives as long as the scene stays loaded: a guard for timers that refer to it.
  std::weak_ptr<const void> aliveToken(const std::string& name) const;

 private:
  struct Loaded {
    std::unique_ptr<Scene> scene;
    std::shared_ptr<Group> view;
    std::shared_ptr<const int> alive = std::make_shared<const int>(0);
  };
  struct Transition {
    std::string from;
    std::string to;
    std::shared_ptr<bool> live = std::make_shared<bool>(true);
  };

  void apply(const std::string& name, std::optional<Fade> fade);
  void applyRemove(const std::string& name);
  Loaded& ensureLoaded(const std::string& name);
  void finishTransition();
  void callScene(const std::function<void()>& fn);

  Stage& stage_;
  Scheduler& scheduler_;
  DeferredActions& deferred_;
  Trace& trace_;
  std::map<std::string, SceneFactory> factories_;
  std::map<std::string, Loaded> loaded_;
  std::string current_;
  std::optional<Transition> transition_;
  std::vector<std::function<void()>> afterTransition_;
};

}  // namespace platform
