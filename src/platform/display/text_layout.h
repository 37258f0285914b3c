#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/font_metrics.h"
#include "platform/display/geometry.h"

namespace platform {

struct TextLayout {
  std::vector<std::string> lines;
  Size size;  // widest line by the lines' total height
};

// Breaks at explicit line breaks, and with wrapWidth > 0 also between words so that no line is
// wider than wrapWidth (a single word wider than that stays whole on its own line).
TextLayout layOutText(const FontMetrics& metrics, std::string_view font, double size,
                      std::string_view text, double wrapWidth);

}  // namespace platform
