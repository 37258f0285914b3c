/*
 * Builds display objects and inserts each into the given parent before returning it, so the parent
 * and the caller share ownership. Texts also take the font metrics and the trace held here, and
 * write their first trace line on creation.
 */
#include "platform/display/display.h"

namespace platform {

std::shared_ptr<Group> Display::newGroup(Group& parent) {
  auto group = std::make_shared<Group>();
  parent.insert(group);
  return group;
}

std::shared_ptr<Image> Display::newImage(Group& parent, std::string file, Size size) {
  auto image = std::make_shared<Image>(std::move(file), size);
  image->setFilter(imageFilter_);
  parent.insert(image);
  return image;
}

std::shared_ptr<ImageButton> Display::newImageButton(Group& parent, std::string file, Size size,
                                                     TouchHandler handler) {
  auto button = std::make_shared<ImageButton>(std::move(file), size, std::move(handler));
  button->setFilter(imageFilter_);
  parent.insert(button);
  return button;
}

std::shared_ptr<RoundedRect> Display::newRoundedRect(Group& parent, Size size, double radius) {
  auto rect = std::make_shared<RoundedRect>(size, radius);
  parent.insert(rect);
  return rect;
}

std::shared_ptr<Text> Display::newText(Group& parent, const TextOptions& options) {
  // The text keeps a reference to the metrics and a pointer to the trace, so both must outlive it.
  auto text = std::make_shared<Text>(metrics_, options.text, options.font, options.size,
                                     options.wrapWidth, &trace_);
  // The name has to be set before traceShown, which reads it and would otherwise write "-" in its
  // place.
  text->setName(options.name);
  text->setPosition(options.position.x, options.position.y);
  text->setFillColor(options.color);
  parent.insert(text);
  text->traceShown();
  return text;
}

}  // namespace platform
