#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/display_nodes.h"
#include "platform/display/stage.h"
#include "platform/sdl/render/letterbox.h"
#include "platform/sdl/render/pixel_image.h"

namespace platform::sdl {

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two luminances.
double luminance(Rgb c);
double contrastRatio(double a, double b);

// WCAG's enhanced level for large text, met by at least 95 % of the pixels around a text.
inline constexpr double kLegibleContrast = 4.5;

struct TextContrast {
  int glyphPixels = 0;
  int aroundPixels = 0;
  double worst = 0;   // the 5th percentile over the pixels around the glyphs
  double median = 0;  // of the same
};

// Shown objects that draw something, in drawing order: the last one is on top.
std::vector<std::shared_ptr<DisplayObject>> shownLeaves(const Stage& stage);

// A text a player can see whole, and the picture it lies on: the topmost thing drawn beneath
// it, null if that is a shape or there is none.
struct ShownText {
  std::shared_ptr<Text> text;
  std::shared_ptr<const Image> art;
};

// The shown texts, in drawing order, that nothing drawn later overlaps: a text under a shade
// or a panel is dimmed on purpose and not counted.
std::vector<ShownText> uncoveredTexts(const Stage& stage);

// How `text` stands out on `shown`, the frame as drawn. Its glyphs are found by drawing the
// frame again (`redraw`) with the text in another colour: a pixel the colour reaches is the
// glyphs' (fully covered where it moves all the way). The pixels around them are those within
// a reach in proportion to the font of a glyph pixel that the colour does not reach: a rim
// drawn with the text, or whatever lies behind it. Each is compared with the glyphs' own
// colour as drawn.
TextContrast measureContrast(Text& text, const PixelImage& shown, const Letterbox& box,
                             const std::function<PixelImage()>& redraw);

}  // namespace platform::sdl
