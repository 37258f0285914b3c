/*
 * Measures how well a text stands out from what lies right around it in a drawn frame. Texts with
 * nothing drawn over them are picked first; for each, the frame is drawn again with the text in
 * another colour, and the pixels that change are its glyphs. The contrast is then taken between
 * the glyphs' mean luminance and each pixel in a thin ring around them.
 */
#include "platform/sdl/render/text_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::sdl {
namespace {

bool overlaps(const Rect& a, const Rect& b) {
  // Strict comparisons: boxes that only share an edge, such as x 0 to 10 and x 10 to 20, do not
  // overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void addShownLeaves(const Group& group, std::vector<std::shared_ptr<DisplayObject>>& leaves) {
  for (const auto& child : group.children()) {
    // A hidden group drops its whole subtree. The order of the leaves matters: uncoveredTexts
    // takes later ones as lying on top.
    if (!child->isVisible() || child->alpha() <= 0) continue;
    if (const auto inner = std::dynamic_pointer_cast<Group>(child))
      addShownLeaves(*inner, leaves);
    else
      leaves.push_back(child);
  }
}

// A window of the frame in pixels, clipped to it.
struct PixelBox {
  // x1 and y1 are one past the last pixel. Edges at 10.6 and 50.2 with a margin of 3 give x0 = 7
  // and x1 = 54.
  int x0, y0, x1, y1;

  static PixelBox around(const Rect& content, const Letterbox& box, int margin,
                         const PixelImage& frame) {
    const Point a = box.toPixels({content.x, content.y});
    const Point b = box.toPixels({content.x + content.width, content.y + content.height});
    return {std::max(0, static_cast<int>(a.x) - margin),
            std::max(0, static_cast<int>(a.y) - margin),
            std::min(frame.width, static_cast<int>(b.x) + margin + 1),
            std::min(frame.height, static_cast<int>(b.y) + margin + 1)};
  }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

}  // namespace

double luminance(Rgb c) {
  const auto linear = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrastRatio(double a, double b) {
  // Runs from 1 for equal luminances to 21 for black on white (1.05 / 0.05), whichever comes
  // first; the 0.05 also keeps black from dividing by zero.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<std::shared_ptr<DisplayObject>> shownLeaves(const Stage& stage) {
  std::vector<std::shared_ptr<DisplayObject>> leaves;
  addShownLeaves(stage.root(), leaves);
  return leaves;
}

std::vector<ShownText> uncoveredTexts(const Stage& stage) {
  const auto leaves = shownLeaves(stage);
  std::vector<ShownText> texts;
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    const auto text = std::dynamic_pointer_cast<Text>(leaves[i]);
    if (!text || text->text().empty()) continue;
    const Rect bounds = text->contentBounds();
    const auto later = leaves.begin() + static_cast<long>(i) + 1;
    if (std::any_of(later, leaves.end(),
                    [&](const auto& leaf) { return overlaps(bounds, leaf->contentBounds()); }))
      continue;
    std::shared_ptr<const Image> art;
    // Walks down from the leaf just below the text to the first one it overlaps; testing before
    // the decrement keeps the unsigned index from wrapping at 0.
    for (std::size_t j = i; j-- > 0;) {
      if (!overlaps(bounds, leaves[j]->contentBounds())) continue;
      art = std::dynamic_pointer_cast<const Image>(leaves[j]);  // a shape: no picture
      break;
    }
    texts.push_back({text, art});
  }
  return texts;
}

TextContrast measureContrast(Text& text, const PixelImage& shown, const Letterbox& box,
                             const std::function<PixelImage()>& redraw) {
  const Color fill = text.tint();
  // Each channel goes to its farther end, so it moves by at least half the range: 0.8 becomes 0,
  // 0.5 becomes 1. That keeps the divisors in moved well above zero.
  const Color other{fill.r > 0.5 ? 0.0 : 1.0, fill.g > 0.5 ? 0.0 : 1.0, fill.b > 0.5 ? 0.0 : 1.0};
  text.setTint(other);
  const PixelImage recoloured = redraw();
  text.setTint(fill);

  const double fontPixels = text.fontSize() * box.scale;
  // The ring's width grows with the font: 100 pixels give 4, and small fonts get the minimum of 2.
  const int reach = std::max(2, static_cast<int>(std::lround(fontPixels * 0.04)));
  const PixelBox area =
      PixelBox::around(text.contentBounds(), box, reach + static_cast<int>(fontPixels / 2), shown);
  const double moved[3] = {std::abs(fill.r - other.r) * 255, std::abs(fill.g - other.g) * 255,
                           std::abs(fill.b - other.b) * 255};
  const auto coverage = [&](int x, int y) {
    // The share of the full colour change seen at this pixel: a channel that could move by 204 and
    // moved by 102 gives 0.5. The channel that changed most decides.
    const Rgb a = shown.at(x, y), b = recoloured.at(x, y);
    return std::max({std::abs(a.r - b.r) / moved[0], std::abs(a.g - b.g) / moved[1],
                     std::abs(a.b - b.b) / moved[2]});
  };

  // Distance in pixels (3-4 chamfer, in thirds) from the nearest pixel the colour reaches.
  const int w = area.width(), h = area.height();
  constexpr int kFar = 1 << 20;
  std::vector<int> distance(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kFar);
  const auto at = [&](int x, int y) -> int& {
    return distance[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                    static_cast<std::size_t>(x)];
  };
  TextContrast result;
  double glyphLuminance = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double c = coverage(area.x0 + x, area.y0 + y);
      // Even a faint edge counts as text here and stays out of the ring, but only nearly solid
      // pixels give the glyph colour, as edges are mixed with the background.
      if (c > 0.05) at(x, y) = 0;
      if (c >= 0.9) {
        ++result.glyphPixels;
        glyphLuminance += luminance(shown.at(area.x0 + x, area.y0 + y));
      }
    }
  }
  if (result.glyphPixels == 0) return result;
  glyphLuminance /= result.glyphPixels;
  const auto relax = [&](int x, int y, int dx, int dy, int step) {
    const int nx = x + dx, ny = y + dy;
    if (nx >= 0 && nx < w && ny >= 0 && ny < h) at(x, y) = std::min(at(x, y), at(nx, ny) + step);
  };
  // Two passes in opposite directions: this one carries distances right and down, the next left
  // and up. Each step relies on neighbours already updated, so the scan order matters. Two pixels
  // across and one down comes to 3 + 4 = 7 thirds.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      relax(x, y, -1, 0, 3), relax(x, y, 0, -1, 3), relax(x, y, -1, -1, 4), relax(x, y, 1, -1, 4);
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      relax(x, y, 1, 0, 3), relax(x, y, 0, 1, 3), relax(x, y, 1, 1, 4), relax(x, y, -1, 1, 4);
    }
  }
  std::vector<double> ratios;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Distances are in thirds, hence 3 * reach: with a reach of 2, two straight steps (6) are in
      // and two diagonal ones (8) are out.
      if (at(x, y) > 0 && at(x, y) <= 3 * reach)
        ratios.push_back(
            contrastRatio(glyphLuminance, luminance(shown.at(area.x0 + x, area.y0 + y))));
    }
  }
  result.aroundPixels = static_cast<int>(ratios.size());
  if (ratios.empty()) return result;
  std::sort(ratios.begin(), ratios.end());
  // The value a twentieth of the way up, not the minimum, so a few stray pixels do not decide: of
  // 200 ratios the 10 lowest are passed over. Below 20 ratios it is the lowest.
  result.worst = ratios[ratios.size() / 20];
  result.median = ratios[ratios.size() / 2];
  return result;
}

}  // namespace platform::sdl
