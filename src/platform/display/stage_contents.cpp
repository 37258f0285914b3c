/*
 * Walks a display tree as a visitor and gathers its image files, texts and rounded rectangles,
 * hidden ones included. A file used by several images is listed once.
 */
#include "platform/display/stage_contents.h"

namespace platform {

namespace {

class ContentsCollector : public DisplayVisitor {
 public:
  explicit ContentsCollector(StageContents& out) : out_(out) {}

  void visit(const Group& group) override {
    const Visibility above = above_;
    above_ = above.inside(group);
    for (const auto& child : group.children()) child->accept(*this);
    // Restored so that siblings visited after this group do not inherit its visibility.
    above_ = above;
  }
  void visit(const Image& image) override {
    out_.images.insert(image.file());
    // Tests visible rather than drawn(), so an image faded to alpha 0 still counts as shown.
    if (above_.inside(image).visible) out_.shownImages.insert(image.file());
  }
  void visit(const RoundedRect& rect) override { out_.rects.insert(&rect); }
  void visit(const Text& text) override { out_.texts.insert(&text); }

 private:
  StageContents& out_;
  Visibility above_;  // what the groups above pass on
};

}  // namespace

StageContents contentsOf(const Group& root) {
  StageContents contents;
  ContentsCollector collector(contents);
  root.accept(collector);
  return contents;
}

}  // namespace platform
