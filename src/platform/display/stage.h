#pragma once

#include <memory>
#include <string_view>

#include "platform/display/display_object.h"

namespace platform {

// The root of the display: one layer for the scenes' views and a top layer above every scene.
class Stage {
 public:
  explicit Stage(Size contentSize);

  Size contentSize() const { return contentSize_; }
  const Group& root() const { return *root_; }
  Group& scenes() { return *scenes_; }
  Group& top() { return *top_; }
  unsigned long revision() const { return root_->revision(); }

  // The topmost shown object under `p` that takes touches, or null.
  std::shared_ptr<DisplayObject> hitTest(Point p) const;
  // The topmost shown object named `name`, or null.
  std::shared_ptr<DisplayObject> findShown(std::string_view name) const;

 private:
  Size contentSize_;
  std::shared_ptr<Group> root_;
  std::shared_ptr<Group> scenes_;
  std::shared_ptr<Group> top_;
};

}  // namespace platform
