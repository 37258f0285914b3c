#pragma once

#include <string_view>

#include "platform/display/font_metrics.h"

namespace test_support {

// Every character (UTF-8 code point) advances 0.5 x size and a line is 1.2 x size high, in
// every font: at size 10 a character is 5 units wide and a line 12 units high.
class FixedFontMetrics : public platform::FontMetrics {
 public:
  static constexpr double kAdvance = 0.5;
  static constexpr double kLineHeight = 1.2;

  double lineWidth(std::string_view /*font*/, double size, std::string_view utf8) const override {
    double codePoints = 0;
    for (const char c : utf8) {
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++codePoints;
    }
    return codePoints * kAdvance * size;
  }

  double lineHeight(std::string_view /*font*/, double size) const override {
    return kLineHeight * size;
  }
};

}  // namespace test_support
