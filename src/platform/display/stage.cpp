/*
 * Sets up the layered display tree, finds the frontmost shown object at a point or with a name,
 * and holds work back until a frame has been drawn. Both searches share one walk that passes
 * visibility down and takes the test as a parameter. Waiting jobs go through the installed runner,
 * or are called directly when there is none.
 */
#include "platform/display/stage.h"

#include <utility>

namespace platform {

namespace {

// makeRoot is protected in Group, so it takes a subclass to give the top group its context.
class RootGroup : public Group {
 public:
  explicit RootGroup(BuildContext& context) { makeRoot(context); }
};

// Front to back: a group's later children before earlier ones, each child's own children
// before the child. Hidden objects, and everything inside them, are skipped.
template <typename Match>
std::shared_ptr<DisplayObject> findFrontmost(const Group& group, Visibility above,
                                             const Match& match) {
  const auto& children = group.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const auto& child = *it;
    const Visibility own = above.inside(*child);
    // Only visibility is tested, not drawn(), so an object at alpha 0 can still be found.
    if (!own.visible) continue;
    if (const auto* inner = dynamic_cast<const Group*>(child.get())) {
      if (auto found = findFrontmost(*inner, own, match)) return found;
    }
    if (match(*child)) return child;
  }
  return nullptr;
}

}  // namespace

// Relies on the declaration order of the members: context_ exists before the root that keeps its
// address, and the root before its layers. The order of the addGroup calls puts platform_ on top,
// so it is hit first.
Stage::Stage(Size contentSize, const FontMetrics& metrics, Trace* trace)
    : contentSize_(contentSize),
      context_{metrics, trace, {}},
      root_(std::make_shared<RootGroup>(context_)),
      scenes_(root_->addGroup()),
      overlay_(root_->addGroup()),
      platform_(root_->addGroup()) {}

void Stage::afterFirstFrame(std::function<void()> job) {
  if (drawnOnce_) {
    run(std::move(job));
  } else {
    afterFirstFrame_.push_back(std::move(job));
  }
}

void Stage::frameDrawn() {
  if (drawnOnce_) return;
  // Set before the jobs run, so a job that calls afterFirstFrame goes straight to run instead of
  // into a queue that is not emptied again.
  drawnOnce_ = true;
  for (auto& job : std::exchange(afterFirstFrame_, {})) run(std::move(job));
}

void Stage::run(std::function<void()> job) {
  if (runner_) {
    runner_(std::move(job));
  } else {
    job();
  }
}

std::shared_ptr<DisplayObject> Stage::hitTest(Point p) const {
  // The walk tests only a group's descendants, so the root's own visibility is checked here.
  const Visibility root = Visibility{}.inside(*root_);
  if (!root.visible) return nullptr;
  return findFrontmost(*root_, root, [p](const DisplayObject& o) {
    if (!o.takesTouches()) return false;
    const Rect bounds = o.touchBounds();
    // Something that draws nothing has nothing to press (a group's bounds are a point).
    return bounds.width > 0 && bounds.height > 0 && bounds.contains(p);
  });
}

std::shared_ptr<DisplayObject> Stage::findShown(std::string_view name) const {
  const Visibility root = Visibility{}.inside(*root_);
  if (!root.visible) return nullptr;
  return findFrontmost(*root_, root, [name](const DisplayObject& o) { return o.name() == name; });
}

}  // namespace platform
