#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/display/touch.h"

namespace platform {

class Group;
class Image;
class ImageButton;
class RoundedRect;
class Text;
class DisplayVisitor;
struct BuildContext;
struct TextOptions;

// Maps an object's local units to its parent's: p' = offset + scale * p.
struct Transform {
  double sx = 1, sy = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {tx + sx * p.x, ty + sy * p.y}; }
  Transform then(const Transform& inner) const {
    return {sx * inner.sx, sy * inner.sy, tx + sx * inner.tx, ty + sy * inner.ty};
  }
};

// How hiding and fading reach down the tree, the one rule every walk of it follows: an object
// shows only while it and every group above it are visible, at its own opacity times theirs.
// Hidden, it is neither drawn nor hit; transparent, it is not drawn but still hit.
struct Visibility {
  bool visible = true;  // itself and every group above
  double alpha = 1;     // its opacity times theirs

  // What an object under these groups shows as (for a group: what it passes on).
  Visibility inside(const DisplayObject& object) const;
  bool drawn() const { return visible && alpha > 0; }
};

// A node of the display tree. Its position is its centre in the parent's units (a group's
// position is the origin of its children); scale is about that point. Objects are owned by
// their parent group: removing one releases it and its children unless someone else still
// holds a shared_ptr, and anything holding only a weak_ptr then sees it gone.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;
  virtual ~DisplayObject() = default;

  virtual void accept(DisplayVisitor& visitor) const = 0;
  // Unscaled size of what the object draws; zero for a group.
  virtual Size size() const { return {}; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // How the object is told to a player who does not see the screen: the words it stands for
  // (a picture's words, a button's label), and whether it is offered as something to act on.
  // Neither changes what a touch reaches. An object is actionable only while it also takes
  // touches, so a disabled or hidden button never is.
  const std::string& accessibleName() const { return accessibleName_; }
  void setAccessibleName(std::string name) { accessibleName_ = std::move(name); }
  bool isActionable() const { return actionable_ && takesTouches() && isShown(); }
  void setActionable(bool actionable) { actionable_ = actionable; }

  double x() const { return x_; }
  double y() const { return y_; }
  void setPosition(double x, double y);
  void setX(double x) { setPosition(x, y_); }
  void setY(double y) { setPosition(x_, y); }
  // Edges of the scaled bounds, in the parent's units.
  double left() const { return x_ - scaledSize().width / 2; }
  double top() const { return y_ - scaledSize().height / 2; }
  void setLeft(double left) { setX(left + scaledSize().width / 2); }
  void setTop(double top) { setY(top + scaledSize().height / 2); }

  double xScale() const { return xScale_; }
  double yScale() const { return yScale_; }
  void setScale(double sx, double sy);
  // Multiplies the current scale, so repeated calls accumulate.
  void scale(double fx, double fy) { setScale(xScale_ * fx, yScale_ * fy); }
  Size scaledSize() const { return {size().width * xScale_, size().height * yScale_}; }

  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  // A tint over an image, the fill of a shape, the colour of a text.
  const Color& tint() const { return tint_; }
  void setTint(Color color);

  void setTouchHandler(TouchHandler handler) { handler_ = std::move(handler); }
  bool hasTouchHandler() const { return static_cast<bool>(handler_); }
  // Whether a press on the object would be given to it (a disabled button takes none).
  virtual bool takesTouches() const { return hasTouchHandler(); }
  void handleTouch(const TouchEvent& event);

  Group* parent() const { return parent_; }
  // Detaches the object from its parent, which releases it; it no longer draws, takes
  // touches or animates.
  void remove();
  // Attached, through every ancestor, to a stage's root.
  bool isOnStage() const;
  // On stage, with itself and every ancestor visible.
  bool isShown() const;
  // Through every ancestor: whether all are visible, and its opacity times theirs.
  Visibility visibility() const;

  Transform localTransform() const { return {xScale_, yScale_, x_, y_}; }
  Transform worldTransform() const;
  // Bounds in content units, as drawn.
  Rect contentBounds() const;
  // What takes its touches: the bounds, made at least minTouchHeight tall about their middle.
  Rect touchBounds() const;
  // A small button can be easier to hit than it looks; it is drawn as before.
  void setMinTouchHeight(double height) { minTouchHeight_ = height; }

 protected:
  // Tells the stage something changed so the frame is drawn again.
  void markChanged() const;

 private:
  friend class Group;

  std::string name_;
  std::string accessibleName_;
  bool actionable_ = false;
  double x_ = 0, y_ = 0;
  double xScale_ = 1, yScale_ = 1;
  double alpha_ = 1;
  double minTouchHeight_ = 0;
  bool visible_ = true;
  Color tint_ = kWhite;
  TouchHandler handler_;
  Group* parent_ = nullptr;
};

// Holds children in drawing order: the last child is drawn on top and hit first.
//
// The add* calls build an object on top of this group, which owns it from then on; the handle
// they return is for setting it up, and whoever keeps referring to it later keeps a weak_ptr.
// They need the group to be on a stage (or inside a group that will be), whose build context
// gives text its font metrics and trace and images the filter in force.
class Group : public DisplayObject {
 public:
  ~Group() override;

  void accept(DisplayVisitor& visitor) const override;

  std::shared_ptr<Group> addGroup();
  std::shared_ptr<Image> addImage(std::string file, Size size);
  std::shared_ptr<ImageButton> addImageButton(std::string file, Size size, TouchHandler handler);
  std::shared_ptr<RoundedRect> addRoundedRect(Size size, double radius);
  // Traces: text NAME "TEXT" font=FONT size=S
  std::shared_ptr<Text> addText(const TextOptions& options);

  // Appends on top, taking the child from any parent it had.
  void insert(std::shared_ptr<DisplayObject> child);
  void removeChild(DisplayObject& child);
  void removeChildren();
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  // Only a stage's root is one: everything attached below it is on stage.
  bool isRoot() const { return isRoot_; }
  // Bumped on every change below the root; the renderer draws when it moves.
  unsigned long revision() const { return revision_; }

 protected:
  void makeRoot(BuildContext& context) {
    isRoot_ = true;
    context_ = &context;
  }

 private:
  friend class DisplayObject;

  // The nearest build context up the tree; throws std::logic_error off stage.
  BuildContext& buildContext() const;

  std::vector<std::shared_ptr<DisplayObject>> children_;
  bool isRoot_ = false;
  BuildContext* context_ = nullptr;
  mutable unsigned long revision_ = 0;
};

}  // namespace platform
