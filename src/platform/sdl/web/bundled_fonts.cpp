// The browser has no fontconfig: the build bundles the three free faces at fixed paths, and
// this table stands in for the font match.
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/sdl/font_lookup.h"

namespace platform::sdl {

namespace {

struct BundledFace {
  std::string_view family;
  std::string_view style;
  std::string_view file;
};

// The same files as web/game.cmake preloads.
constexpr std::array kBundled{
    BundledFace{"Comic Neue", "Bold", "/fonts/ComicNeue-Bold.otf"},
    BundledFace{"Cabin Sketch", "Bold", "/fonts/CabinSketch-Bold.ttf"},
    BundledFace{"Liberation Sans", "Regular", "/fonts/LiberationSans-Regular.ttf"},
};

// As fontconfig would, a family not bundled gets some face: the sans one.
constexpr const BundledFace& kFallback = kBundled[2];

}  // namespace

bool FontMatch::hasFamily(const std::string& family) const {
  return std::find(families.begin(), families.end(), family) != families.end();
}

FontMatch matchFont(const FontFace& face) {
  const auto found = std::find_if(kBundled.begin(), kBundled.end(), [&](const BundledFace& b) {
    return b.family == face.family && b.style == face.style;
  });
  const BundledFace& chosen = found != kBundled.end() ? *found : kFallback;
  return {std::string(chosen.file), {std::string(chosen.family)}};
}

}  // namespace platform::sdl
