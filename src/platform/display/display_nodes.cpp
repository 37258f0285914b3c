/*
 * Holds the drawable nodes' visitor dispatch and the setters that alter what is drawn. Each setter
 * here returns early on an equal value, and otherwise stores it and calls markChanged. A text also
 * keeps a layout derived from its string, which setText renews before it reports and traces the
 * change.
 */
#include "platform/display/display_nodes.h"

#include "platform/number_text.h"

namespace platform {

void Image::accept(DisplayVisitor& visitor) const {
  visitor.visit(*this);
}

void Image::setFit(ImageFit fit) {
  if (fit == fit_) return;
  fit_ = fit;
  markChanged();
}

void RoundedRect::accept(DisplayVisitor& visitor) const {
  visitor.visit(*this);
}

// The layout reads the members, not the parameters, which have been moved from; this relies on
// layout_ being declared after them.
Text::Text(const FontMetrics& metrics, std::string text, std::string font, double fontSize,
           double wrapWidth, Trace* trace)
    : metrics_(metrics),
      text_(std::move(text)),
      font_(std::move(font)),
      fontSize_(fontSize),
      wrapWidth_(wrapWidth),
      trace_(trace),
      layout_(layOutText(metrics_, font_, fontSize_, text_, wrapWidth_)) {}

void Text::accept(DisplayVisitor& visitor) const {
  visitor.visit(*this);
}

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  layout_ = layOutText(metrics_, font_, fontSize_, text_, wrapWidth_);
  markChanged();
  traceShown();
}

void Text::setOutline(TextOutline outline) {
  if (outline == outline_) return;
  outline_ = outline;
  markChanged();
}

void Text::traceShown() const {
  if (!trace_ || !trace_->enabled()) return;
  // An unnamed text still fills the name's place in the line.
  const std::string label = name().empty() ? "-" : name();
  trace_->write("text", label + " " + Trace::quote(text_) + " font=" + font_ +
                            " size=" + shortestNumber(fontSize_));
}

}  // namespace platform
