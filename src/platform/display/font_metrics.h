#pragma once

#include <string>
#include <string_view>

namespace platform {

// Measures text in content units. The SDL backend measures with the real fonts; tests can
// use a fixed-advance stand-in.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual double lineWidth(std::string_view font, double size, std::string_view utf8) const = 0;
  virtual double lineHeight(std::string_view font, double size) const = 0;
  // Whether the face draws the code point itself rather than an empty box. Stand-ins that
  // cannot tell say yes.
  virtual bool hasGlyph(std::string_view /*font*/, char32_t /*codePoint*/) const { return true; }
};

}  // namespace platform
