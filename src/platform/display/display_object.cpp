/*
 * Implements the display tree: objects hold a plain pointer to their parent, while groups own
 * their children through shared pointers. Placement and visibility are worked out on demand by
 * walking up the parents. Changes travel the same way, to a revision counter on the topmost group.
 * Insertion and removal keep the parent pointer and the child list in step.
 */
#include "platform/display/display_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/display/display_nodes.h"

namespace platform {

void DisplayObject::setPosition(double x, double y) {
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  markChanged();
}

void DisplayObject::setScale(double sx, double sy) {
  if (sx == xScale_ && sy == yScale_) return;
  xScale_ = sx;
  yScale_ = sy;
  markChanged();
}

void DisplayObject::setAlpha(double alpha) {
  // Clamping comes before the comparison, so 1.5 on an object already at 1 counts as no change.
  alpha = std::clamp(alpha, 0.0, 1.0);
  if (alpha == alpha_) return;
  alpha_ = alpha;
  markChanged();
}

void DisplayObject::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  markChanged();
}

void DisplayObject::setTint(Color color) {
  if (color == tint_) return;
  tint_ = color;
  markChanged();
}

void DisplayObject::handleTouch(const TouchEvent& event) {
  // A copy, so a handler may replace or drop itself (or its object) while it runs.
  const TouchHandler handler = handler_;
  if (handler) handler(event);
}

void DisplayObject::remove() {
  // The parent may hold the last owner, so the object can be destroyed by the time this returns.
  if (parent_) parent_->removeChild(*this);
}

bool DisplayObject::isOnStage() const {
  const DisplayObject* top = this;
  while (top->parent_) top = top->parent_;
  // The cast gives null for a parentless object that is no group, which is then not on stage.
  const auto* group = dynamic_cast<const Group*>(top);
  return group && group->isRoot();
}

// One hidden level hides everything below it, and alphas multiply: 0.5 inside 0.5 gives 0.25.
Visibility Visibility::inside(const DisplayObject& object) const {
  return {visible && object.isVisible(), alpha * object.alpha()};
}

Visibility DisplayObject::visibility() const {
  Visibility v = Visibility{}.inside(*this);
  for (const Group* p = parent_; p; p = p->parent_) v = v.inside(*p);
  return v;
}

// Alpha is not considered: a fully transparent object still counts as shown.
bool DisplayObject::isShown() const {
  return visibility().visible && isOnStage();
}

Transform DisplayObject::worldTransform() const {
  Transform t = localTransform();
  // Goes from the innermost parent outwards, so each parent's transform is composed around the
  // result so far.
  for (const Group* p = parent_; p; p = p->parent_) t = p->localTransform().then(t);
  return t;
}

Rect DisplayObject::contentBounds() const {
  const Size s = size();
  const Transform t = worldTransform();
  // The content is centred on the object's origin. With width 100, x 200 and scale -1, the corners
  // land at 250 and 150, giving left 150 and width 100.
  const Point a = t.apply({-s.width / 2, -s.height / 2});
  const Point b = t.apply({s.width / 2, s.height / 2});
  // A negative scale mirrors the corners.
  const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return {left, top, std::max(a.x, b.x) - left, std::max(a.y, b.y) - top};
}

Rect DisplayObject::touchBounds() const {
  Rect bounds = contentBounds();
  // Grows evenly above and below: height 20 with a minimum of 44 moves y up by 12. An empty
  // rectangle stays empty.
  if (bounds.height < minTouchHeight_ && bounds.width > 0 && bounds.height > 0) {
    bounds.y -= (minTouchHeight_ - bounds.height) / 2;
    bounds.height = minTouchHeight_;
  }
  return bounds;
}

void DisplayObject::markChanged() const {
  const DisplayObject* top = this;
  while (top->parent_) top = top->parent_;
  // Only the topmost group counts, even one that is not a stage root; a lone object that is no
  // group records nothing.
  if (const auto* group = dynamic_cast<const Group*>(top)) ++group->revision_;
}

}  // namespace platform

namespace platform {

Group::~Group() {
  // Children may outlive the group through other owners; they must not point back at it.
  for (const auto& child : children_) child->parent_ = nullptr;
}

void Group::accept(DisplayVisitor& visitor) const {
  visitor.visit(*this);
}

void Group::insert(std::shared_ptr<DisplayObject> child) {
  if (!child) throw std::invalid_argument("Group::insert: no object given");
  // Checks this group and its ancestors before anything is altered, so a refused insertion leaves
  // both trees as they were and no parent loop can form.
  for (const DisplayObject* o = this; o; o = o->parent_) {
    if (o == child.get()) throw std::invalid_argument("Group::insert: a group cannot hold itself");
  }
  // The argument keeps the child alive while it leaves its old parent.
  if (child->parent_) child->parent_->removeChild(*child);
  // Set after the old parent let go, since removeChild clears this pointer. Inserting again into
  // the same group moves the child to the end.
  child->parent_ = this;
  children_.push_back(std::move(child));
  markChanged();
}

void Group::removeChild(DisplayObject& child) {
  const auto it = std::find_if(children_.begin(), children_.end(),
                               [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  // Released only after the vector is consistent again: its destructor may run now.
  const std::shared_ptr<DisplayObject> held = std::move(*it);
  children_.erase(it);
  held->parent_ = nullptr;
  markChanged();
}

void Group::removeChildren() {
  if (children_.empty()) return;
  // Holds the children until the list is empty and their parent pointers are cleared, so a
  // destructor run by their release finds the group consistent.
  const std::vector<std::shared_ptr<DisplayObject>> held = std::move(children_);
  children_.clear();
  for (const auto& child : held) child->parent_ = nullptr;
  markChanged();
}

}  // namespace platform
