#pragma once

#include "platform/display/display_nodes.h"

namespace scenes {

// Rims that keep a text legible over pictures whatever lies behind its glyphs: dark around a
// light or bright text, light around a black one; in proportion to the font's size.
inline constexpr double kOutlinePerFontUnit = 0.06;

constexpr platform::TextOutline darkOutline(double fontSize) {
  return {platform::kBlack, fontSize * kOutlinePerFontUnit};
}

constexpr platform::TextOutline lightOutline(double fontSize) {
  return {platform::kWhite, fontSize * kOutlinePerFontUnit};
}

}  // namespace scenes
