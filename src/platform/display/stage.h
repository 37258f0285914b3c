#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/display_nodes.h"

namespace platform {

// The root of the display, in three layers from the bottom: the scenes' views (what a
// transition fades), the overlay (panels built outside every scene, which scene changes
// never move, fade or remove; only their own handlers remove them) and the platform's own
// layer (a placeholder advert). Each layer owns what is built into it, as a scene's view does.
class Stage {
 public:
  Stage(Size contentSize, const FontMetrics& metrics, Trace* trace = nullptr);
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  Size contentSize() const { return contentSize_; }
  const FontMetrics& metrics() const { return context_.metrics; }
  const Group& root() const { return *root_; }
  Group& scenes() { return *scenes_; }
  Group& overlay() { return *overlay_; }
  const Group& overlay() const { return *overlay_; }
  Group& platformLayer() { return *platform_; }
  unsigned long revision() const { return root_->revision(); }

  // The filter of every image built from now on; images built earlier keep theirs.
  void setImageFilters(ImageFilters filters) { context_.imageFilters = filters; }

  // Work that can wait until the player sees something: run once, in the order given, as soon
  // as the first frame has been drawn (at once when one has been already). Headless runs that
  // draw nothing never run it.
  void afterFirstFrame(std::function<void()> job);
  // Where that work runs once it is due: at once, unless whatever draws hands it to work of
  // its own (a page runs it in idle pieces, once it can measure text).
  using JobRunner = std::function<void(std::function<void()>)>;
  void runAfterFirstFrameWith(JobRunner runner) { runner_ = std::move(runner); }
  // Called by whatever draws, after each frame it draws.
  void frameDrawn();

  // The topmost shown object under `p` that takes touches, or null.
  std::shared_ptr<DisplayObject> hitTest(Point p) const;
  // The topmost shown object named `name`, or null.
  std::shared_ptr<DisplayObject> findShown(std::string_view name) const;

 private:
  Size contentSize_;
  BuildContext context_;
  std::shared_ptr<Group> root_;
  std::shared_ptr<Group> scenes_;
  std::shared_ptr<Group> overlay_;
  std::shared_ptr<Group> platform_;
  bool drawnOnce_ = false;
  std::vector<std::function<void()>> afterFirstFrame_;
  JobRunner runner_;

  void run(std::function<void()> job);
};

}  // namespace platform
