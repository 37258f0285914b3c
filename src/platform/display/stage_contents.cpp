#include "platform/display/stage_contents.h"

namespace platform {

namespace {

class ContentsCollector : public DisplayVisitor {
 public:
  explicit ContentsCollector(StageContents& out) : out_(out) {}

  void visit(const Group& group) override {
    const bool shown = shown_;
    shown_ = shown && group.isVisible();
    for (const auto& child : group.children()) child->accept(*this);
    shown_ = shown;
  }
  void visit(const Image& image) override {
    out_.images.insert(image.file());
    if (shown_ && image.isVisible()) out_.shownImages.insert(image.file());
  }
  void visit(const RoundedRect& rect) override { out_.rects.insert(&rect); }
  void visit(const Text& text) override { out_.texts.insert(&text); }

 private:
  StageContents& out_;
  bool shown_ = true;
};

}  // namespace

StageContents contentsOf(const Group& root) {
  StageContents contents;
  ContentsCollector collector(contents);
  root.accept(collector);
  return contents;
}

}  // namespace platform
