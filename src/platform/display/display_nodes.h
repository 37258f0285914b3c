#pragma once

#include <string>

#include "platform/display/display_object.h"
#include "platform/display/text_layout.h"
#include "platform/services/trace.h"

namespace platform {

// How a scaled image is sampled.
enum class ImageFilter { Nearest, Linear };

// The sampling of an image drawn larger than its picture, and of one drawn smaller.
struct ImageFilters {
  ImageFilter magnification = ImageFilter::Linear;
  ImageFilter minification = ImageFilter::Linear;
  bool operator==(const ImageFilters&) const = default;
};

// How an image's picture meets its rectangle: stretched to it, or scaled uniformly until it
// covers it and cropped evenly at the two overflowing edges (a full-screen picture on a screen
// of another shape keeps its circles round). The rectangle, what is hit and traced, is the same.
enum class ImageFit { Stretch, Cover };

// An image file drawn scaled to a rectangle, multiplied by its tint.
class Image : public DisplayObject {
 public:
  Image(std::string file, Size size) : file_(std::move(file)), size_(size) {}
  void accept(DisplayVisitor& visitor) const override;
  Size size() const override { return size_; }
  const std::string& file() const { return file_; }
  const ImageFilters& filters() const { return filters_; }
  void setFilters(ImageFilters filters) { filters_ = filters; }
  ImageFit fit() const { return fit_; }
  void setFit(ImageFit fit);

 private:
  std::string file_;
  Size size_;
  ImageFilters filters_;
  ImageFit fit_ = ImageFit::Stretch;
};

// An image that takes touches while enabled.
class ImageButton : public Image {
 public:
  ImageButton(std::string file, Size size, TouchHandler handler) : Image(std::move(file), size) {
    setTouchHandler(std::move(handler));
  }
  bool takesTouches() const override { return enabled_ && hasTouchHandler(); }
  bool isEnabled() const { return enabled_; }
  // A disabled button lets presses through to whatever lies under it.
  void setEnabled(bool enabled) { enabled_ = enabled; }

 private:
  bool enabled_ = true;
};

class RoundedRect : public DisplayObject {
 public:
  RoundedRect(Size size, double radius) : size_(size), radius_(radius) {}
  void accept(DisplayVisitor& visitor) const override;
  Size size() const override { return size_; }
  double radius() const { return radius_; }

 private:
  Size size_;
  double radius_;
};

// A rim of `color` around every glyph of a text, `width` content units wide, so that the text
// reads over whatever lies behind it.
struct TextOutline {
  Color color = kBlack;
  double width = 0;

  friend bool operator==(const TextOutline&, const TextOutline&) = default;
};

// Text on one line, or wrapped to a width; every line is centred in the text's box.
// Given a trace, it writes `text NAME "TEXT" font=FONT size=S` whenever what it shows changes.
class Text : public DisplayObject {
 public:
  Text(const FontMetrics& metrics, std::string text, std::string font, double fontSize,
       double wrapWidth, Trace* trace = nullptr);
  void accept(DisplayVisitor& visitor) const override;
  Size size() const override { return layout_.size; }

  const std::string& text() const { return text_; }
  // Lays the text out again; the same text again changes (and traces) nothing.
  void setText(std::string text);
  // Writes the text's trace line (a no-op without a trace).
  void traceShown() const;
  const std::string& font() const { return font_; }
  double fontSize() const { return fontSize_; }
  double wrapWidth() const { return wrapWidth_; }
  const std::vector<std::string>& lines() const { return layout_.lines; }
  // Without one (width 0) the glyphs are drawn alone.
  const TextOutline& outline() const { return outline_; }
  void setOutline(TextOutline outline);

 private:
  const FontMetrics& metrics_;
  std::string text_;
  std::string font_;
  double fontSize_;
  double wrapWidth_;
  Trace* trace_;
  TextLayout layout_;
  TextOutline outline_;
};

struct TextOptions {
  std::string text;
  std::string font;
  double size = 0;
  double wrapWidth = 0;  // 0: one line
  Point position;        // centre
  Color color = kWhite;
  TextOutline outline = {};  // none by default
  std::string name;
};

// What building objects on a stage takes from it: how text is measured and traced, and the
// filters that images made from now on sample with (those made earlier keep theirs).
struct BuildContext {
  const FontMetrics& metrics;
  Trace* trace = nullptr;
  ImageFilters imageFilters;
};

class DisplayVisitor {
 public:
  virtual ~DisplayVisitor() = default;
  virtual void visit(const Group& group) = 0;
  virtual void visit(const Image& image) = 0;
  virtual void visit(const RoundedRect& rect) = 0;
  virtual void visit(const Text& text) = 0;
};

}  // namespace platform
