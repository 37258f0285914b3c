/*
 * Builds display objects on top of a group: each call makes the object, sets it up and inserts it,
 * then returns the handle. Images and texts take filters, metrics or trace from the build context
 * and look it up before inserting, so off stage they throw with the group's children unchanged.
 * Groups and rounded rectangles do not ask for a context here.
 */
#include <stdexcept>

#include "platform/display/display_nodes.h"

namespace platform {

// The search starts at this group itself and stops at the first context it meets; a detached
// subtree runs out of parents and throws.
BuildContext& Group::buildContext() const {
  for (const Group* g = this; g; g = g->parent_) {
    if (g->context_) return *g->context_;
  }
  throw std::logic_error("display objects are built on a stage: this group is not on one");
}

std::shared_ptr<Group> Group::addGroup() {
  auto group = std::make_shared<Group>();
  insert(group);
  return group;
}

std::shared_ptr<Image> Group::addImage(std::string file, Size size) {
  auto image = std::make_shared<Image>(std::move(file), size);
  image->setFilters(buildContext().imageFilters);
  insert(image);
  return image;
}

std::shared_ptr<ImageButton> Group::addImageButton(std::string file, Size size,
                                                   TouchHandler handler) {
  auto button = std::make_shared<ImageButton>(std::move(file), size, std::move(handler));
  button->setFilters(buildContext().imageFilters);
  insert(button);
  return button;
}

std::shared_ptr<RoundedRect> Group::addRoundedRect(Size size, double radius) {
  auto rect = std::make_shared<RoundedRect>(size, radius);
  insert(rect);
  return rect;
}

std::shared_ptr<Text> Group::addText(const TextOptions& options) {
  const BuildContext& context = buildContext();
  auto text = std::make_shared<Text>(context.metrics, options.text, options.font, options.size,
                                     options.wrapWidth, context.trace);
  text->setName(options.name);
  text->setPosition(options.position.x, options.position.y);
  text->setTint(options.color);
  text->setOutline(options.outline);
  insert(text);
  // Called only once the text is set up and has its parent, so the trace sees the finished object
  // in its place.
  text->traceShown();
  return text;
}

}  // namespace platform
