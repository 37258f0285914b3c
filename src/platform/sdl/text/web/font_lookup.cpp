// The browser has no fontconfig. The build bundles each face the game uses under its file name
// in Debian's font packages, FAMILY-STYLE with the family's spaces dropped, as WOFF2
// ("/fonts/ComicNeue-Bold.woff2"), and lists them in the page's manifest, which web/pre.js
// registers before main (Module.gameFaces, by path); the match is made by that name. Whether
// a face's file has arrived and loaded is the font library's question, asked when it measures.
#include "platform/sdl/text/font_lookup.h"

#include <emscripten.h>

#include <algorithm>
#include <iterator>
#include <string>

// clang-format off
// 1 when the page bundles a face under this path.
EM_JS(int, page_face_bundled, (const char* path), {
  return Module.gameFaces && Module.gameFaces[UTF8ToString(path)] ? 1 : 0;
});

// The first bundled face's path in name order, written into `out` (at most `room` bytes;
// empty when there is none).
EM_JS(void, page_first_face, (char* out, int room), {
  var paths = Object.keys(Module.gameFaces || {}).sort();
  stringToUTF8(paths.length ? paths[0] : "", out, room);
});
// clang-format on

namespace platform::sdl {

namespace {

const std::string kFontDir = "/fonts/";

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
  for (const char* extension : {".woff2", ".otf", ".ttf"}) {
    const std::string file = kFontDir + fileStem(face) + extension;
    // The build cuts the page's faces without their hinting.
    if (page_face_bundled(file.c_str()) != 0) return {file, {face.family}, false};
  }
  // As fontconfig would, a face not bundled gets another one: the first, under no family
  // name, so the caller warns.
  char first[512];
  page_first_face(first, sizeof first);
  return {first, {}, false};
}

}  // namespace platform::sdl
