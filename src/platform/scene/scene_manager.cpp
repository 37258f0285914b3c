/*
 * Loads, shows, fades between and unloads scenes by name. The public requests check the name at
 * once but leave the work to later(), so apply and applyRemove run outside the hook that asked.
 * `loaded_` owns each scene with its view, and `current_` names the scene entered last.
 * `transition_` is set while a fade runs; requests for other scenes then wait in
 * `afterTransition_` until finishTransition passes them on.
 */
#include "platform/scene/scene_manager.h"

#include <stdexcept>
#include <utility>

namespace platform {

namespace {

// Checked at the request, so the throw reaches the caller and apply can count on finding the
// factory.
void requireKnown(const std::map<std::string, SceneFactory>& factories, const std::string& name) {
  if (!factories.contains(name)) throw std::invalid_argument("unknown scene: " + name);
}

}  // namespace

SceneManager::~SceneManager() {
  unloadAll();
}

void SceneManager::unloadAll() {
  // The step's callback uses `this` and `transition_`, so it is cancelled before either can go.
  if (transition_) transition_->step.cancel();
  transition_.reset();
  afterTransition_.clear();
  current_.clear();
  // What was deferred before now finds nothing to act on.
  alive_ = std::make_shared<const int>(0);
  // Moved out first, so that a destructor that asks the manager anything sees it empty.
  std::map<std::string, Loaded> gone = std::exchange(loaded_, {});
  for (auto& [name, loaded] : gone) {
    loaded.view->remove();
    loaded.scene.reset();
  }
}

void SceneManager::add(std::string name, SceneFactory factory) {
  if (!factory) throw std::invalid_argument("scene " + name + " has no factory");
  // Adding a known name replaces its factory; a scene already loaded from the old one stays.
  factories_[std::move(name)] = std::move(factory);
}

void SceneManager::request(const std::string& name) {
  requireKnown(factories_, name);
  trace_.write("scene.request", name);
  later([this, name] { apply(name, std::nullopt); });
}

void SceneManager::request(const std::string& name, Fade fade) {
  requireKnown(factories_, name);
  trace_.write("scene.request", name + " fade " + std::to_string(fade.duration.count()));
  later([this, name, fade] { apply(name, fade); });
}

void SceneManager::remove(const std::string& name) {
  requireKnown(factories_, name);
  later([this, name] { applyRemove(name); });
}

void SceneManager::later(std::function<void()> action) {
  deferred_.defer([this, guard = std::weak_ptr<const int>(alive_), action = std::move(action)] {
    // The guard is tested before `deferred_` is read, because `this` may be gone by then.
    if (!guard.expired()) deferred_.runCallback(action);
  });
}

void SceneManager::apply(const std::string& name, std::optional<Fade> fade) {
  if (transition_) {
    // While A fades to B, a request for B is dropped and one for C is queued.
    if (transition_->to != name) {
      afterTransition_.push_back([this, name, fade] { apply(name, fade); });
    }
    return;
  }
  // Must follow the transition test: `current_` is still A while A fades to B, so a request to go
  // back to A would otherwise be lost.
  if (name == current_) return;
  const std::string from = current_;
  if (!from.empty()) {
    Loaded& old = loaded_.at(from);
    trace_.write("scene.exit", from);
    old.scene->exit(*old.view);
  }
  Loaded& next = ensureLoaded(name);
  if (fade) {
    startFade(from, name, *fade);
    return;
  }
  if (const auto old = viewOf(from)) old->setVisible(false);
  next.view->setVisible(true);
  next.view->setAlpha(1);
  current_ = name;
  trace_.write("scene.enter", name);
  next.scene->enter(*next.view);
}

SceneManager::Loaded& SceneManager::ensureLoaded(const std::string& name) {
  if (const auto it = loaded_.find(name); it != loaded_.end()) return it->second;
  auto scene = factories_.at(name)();
  if (!scene) throw std::logic_error("the factory of scene " + name + " made nothing");
  // Attached before load, because a scene's timers throw until they have a scheduler.
  scene->timers_.attach(scheduler_);
  // The entry is made only once the factory has delivered, so a throw above leaves no empty scene
  // in the map.
  Loaded& loaded = loaded_[name];
  loaded.scene = std::move(scene);
  loaded.view = stage_.scenes().addGroup();
  trace_.write("scene.load", name);
  loaded.scene->load();
  trace_.write("scene.create", name);
  loaded.scene->create(*loaded.view);
  return loaded;
}

void SceneManager::startFade(const std::string& from, const std::string& to, Fade fade) {
  transition_ = Transition{from, to, {}};
  // The second part is the duration less this half, so nothing is lost to rounding: 501 ms runs as
  // 250 and 251.
  const Millis half = fade.duration / 2;
  // There is no old view for the first scene, or once the current one was removed; the new view
  // still holds for its half.
  if (const auto old = viewOf(from)) scheduler_.tween(old, TweenTo{.alpha = 0.0}, half);
  const auto view = viewOf(to);
  view->setVisible(true);
  view->setAlpha(0);
  // The new view holds at alpha 0 while the old one fades out, then fades in; removing the
  // target, or unloading everything, ends the transition and cancels its step.
  transition_->step =
      scheduler_.tween(view, TweenTo{.alpha = 0.0}, half, [this, rest = fade.duration - half] {
        transition_->step = scheduler_.tween(viewOf(transition_->to), TweenTo{.alpha = 1.0}, rest,
                                             [this] { finishTransition(true); });
      });
}

void SceneManager::finishTransition(bool enter) {
  transition_->step.cancel();
  // Takes the names out before the reset destroys them; with `transition_` empty, the enter hook
  // below already sees the transition as over.
  const Transition done = std::move(*transition_);
  transition_.reset();
  if (const auto old = viewOf(done.from)) {
    old->setVisible(false);
    old->setAlpha(1);
  }
  // If the target was removed, no scene is current. The old scene had its exit hook when the fade
  // began, so it must not get another.
  current_ = enter ? done.to : std::string{};
  // They go through later() again, so with C waiting during A to B, B is entered before C is
  // applied.
  for (auto& action : std::exchange(afterTransition_, {})) later(std::move(action));
  if (!enter) return;
  Loaded& next = loaded_.at(done.to);
  trace_.write("scene.enter", done.to);
  next.scene->enter(*next.view);
}

void SceneManager::applyRemove(const std::string& name) {
  const auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  trace_.write("scene.remove", name);
  // Held in a local until the end, so the scene is destroyed only after the map, `current_` and
  // the transition no longer refer to it.
  const Loaded gone = std::move(it->second);
  loaded_.erase(it);
  gone.view->remove();
  if (current_ == name) current_.clear();
  if (transition_ && transition_->to == name) finishTransition(false);
}  // the scene and its view are released here

std::shared_ptr<Group> SceneManager::viewOf(const std::string& name) const {
  const auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.view;
}

}  // namespace platform
