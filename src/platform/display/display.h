#pragma once

#include <memory>
#include <string>

#include "platform/display/display_nodes.h"
#include "platform/display/font_metrics.h"
#include "platform/services/trace.h"

namespace platform {

struct TextOptions {
  std::string text;
  std::string font;
  double size = 0;
  double wrapWidth = 0;  // 0: one line
  Point position;        // centre
  Color color = kWhite;
  std::string name;
};

// Creates display objects straight into a parent group, as the scenes build their screens.
class Display {
 public:
  Display(const FontMetrics& metrics, Trace& trace) : metrics_(metrics), trace_(trace) {}

  std::shared_ptr<Group> newGroup(Group& parent);
  std::shared_ptr<Image> newImage(Group& parent, std::string file, Size size);
  std::shared_ptr<ImageButton> newImageButton(Group& parent, std::string file, Size size,
                                              TouchHandler handler);
  std::shared_ptr<RoundedRect> newRoundedRect(Group& parent, Size size, double radius);
  // Traces: text NAME "TEXT" font=FONT size=S
  std::shared_ptr<Text> newText(Group& parent, const TextOptions& options);

  // The filter of every image created from now on; images made earlier keep theirs.
  void setImageFilter(ImageFilter filter) { imageFilter_ = filter; }

 private:
  const FontMetrics& metrics_;
  Trace& trace_;
  ImageFilter imageFilter_ = ImageFilter::Linear;
};

}  // namespace platform
