// The browser has no fontconfig. The build bundles each face the game uses in /fonts/ under
// its file name in Debian's font packages, FAMILY-STYLE with the family's spaces dropped, as
// WOFF2 ("ComicNeue-Bold.woff2"), and the match is made by that name.
#include "platform/sdl/text/font_lookup.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

namespace platform::sdl {

namespace {

const std::filesystem::path kFontDir = "/fonts";

std::string fileStem(const FontFace& face) {
  std::string stem;
  std::copy_if(face.family.begin(), face.family.end(), std::back_inserter(stem),
               [](char c) { return c != ' '; });
  return stem + '-' + face.style;
}

}  // namespace

struct FontMatcher::Config {};

FontMatcher::FontMatcher() = default;
FontMatcher::~FontMatcher() = default;

bool FontMatch::hasFamily(const std::string& family) const {
  return std::find(families.begin(), families.end(), family) != families.end();
}

FontMatch FontMatcher::match(const FontFace& face) const {
  std::error_code error;
  for (const char* extension : {".woff2", ".otf", ".ttf"}) {
    const auto file = kFontDir / (fileStem(face) + extension);
    // The build cuts the page's faces without their hinting.
    if (std::filesystem::is_regular_file(file, error)) return {file.string(), {face.family}, false};
  }
  // As fontconfig would, a face not bundled gets another one: the first in the folder, under
  // no family name, so the caller warns.
  std::filesystem::path first;
  for (const auto& entry : std::filesystem::directory_iterator(kFontDir, error)) {
    if (first.empty() || entry.path() < first) first = entry.path();
  }
  return {first.string(), {}, false};
}

}  // namespace platform::sdl
