// The page measures with the browser's own text: a 2D canvas context in the faces the page
// bundles (web/pre.js registers each before main under its path, with the face's vertical
// metrics and code points from the package, and loads it as a FontFace: before main in a
// scripted run, after the title's first frame, which writes no text, in the game). The browser
// shapes as the desktop's HarfBuzz does, so a line measures the same and breaks in the same places.
#include "platform/sdl/text/font_library.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

#include "platform/sdl/text/font_lookup.h"
#include "platform/sdl/text/system_font_match.h"
#include "platform/sdl/text/web/page_font.h"

// clang-format off
// 1 when the page has loaded the face of this file, 0 when it has not.
EM_JS(int, page_face_loaded, (const char* file), {
  var face = Module.gameFaces && Module.gameFaces[UTF8ToString(file)];
  return face && face.face && face.face.status === 'loaded' ? 1 : 0;
});

// The CSS font of the face at a pixel size, written into `out` (at most `room` bytes).
EM_JS(void, page_face_css, (const char* file, int px, char* out, int room), {
  var face = Module.gameFaces[UTF8ToString(file)];
  stringToUTF8(px + 'px "' + face.family + '"', out, room);
});

// The line's width in whole pixels as the desktop's hinted faces give it: each glyph's advance
// rounded to a whole pixel, plus the kerning and whatever else the shaping moves (the shaped
// line against its glyphs one by one), the sum rounded. The browser's own advances are
// unhinted; summed unrounded, long lines came out a few pixels narrower than on the desktop
// and broke elsewhere.
EM_JS(int, page_text_width, (const char* css, const char* utf8), {
  var context = Module.gameTextContext;
  if (!context) context = Module.gameTextContext = Module.textCanvas().getContext('2d');
  var font = UTF8ToString(css), text = UTF8ToString(utf8);
  context.fontKerning = 'normal';
  context.font = font;
  var advances = Module.gameAdvances || (Module.gameAdvances = new Map());
  var unrounded = 0, rounded = 0;
  for (var ch of text) {
    var key = font + '|' + ch, advance = advances.get(key);
    if (advance === undefined) {
      advance = context.measureText(ch).width;
      advances.set(key, advance);
    }
    unrounded += advance;
    rounded += Math.round(advance);
  }
  return Math.round(rounded + context.measureText(text).width - unrounded);
});

// A face's metric in font units: 0 units per em, 1 ascender, 2 descender (below the baseline,
// positive), 3 line gap.
EM_JS(int, page_face_metric, (const char* file, int which), {
  var info = Module.gameFaces[UTF8ToString(file)].info;
  return [info.unitsPerEm, info.ascender, -info.descender, info.lineGap][which];
});

EM_JS(int, page_face_has, (const char* file, int codePoint), {
  var face = Module.gameFaces[UTF8ToString(file)];
  if (!face.points) {
    face.points = new Set();
    face.info.codePoints.forEach(function (range) {
      for (var c = range[0]; c <= range[1]; c++) face.points.add(c);
    });
  }
  return face.points.has(codePoint) ? 1 : 0;
});
// clang-format on

namespace platform::sdl {

namespace {

constexpr double kFallbackAdvance = 0.5;
constexpr double kFallbackLineHeight = 1.2;

int pixelSizeFor(double size) {
  return std::max(1, static_cast<int>(std::lround(size)));
}

double codePoints(std::string_view utf8) {
  return static_cast<double>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// A length in font units at a pixel size in whole pixels, as FreeType scales the desktop's
// metrics: a 16.16 scale, the length in 26.6 rounded, then rounded up to a whole pixel.
int pixels(int units, int unitsPerEm, int px) {
  if (unitsPerEm <= 0) return 0;
  const long long scale = (px * 64LL * 65536 + unitsPerEm / 2) / unitsPerEm;
  const long long magnitude = (std::llabs(units) * scale + 0x8000) >> 16;
  const long long scaled = units < 0 ? -magnitude : magnitude;
  return static_cast<int>((scaled + 63) >> 6);
}

}  // namespace

struct FontLibrary::Impl {
  std::vector<FontStandIn> standIns;
  FontMatcher matcher;
  std::map<std::string, FontMatch, std::less<>> files;  // by the name asked for
  // Each file at each pixel size, kept for open()'s callers.
  std::map<std::pair<std::string, int>, PageFont> sized;
  std::set<std::string> failed;

  const FontMatch& matchFor(std::string_view font);
  // The loaded face's file for a font name; null after saying why there is none.
  const std::string* loaded(std::string_view font);
  const PageFont& sizedFor(const std::string& file, int px);
};

const FontMatch& FontLibrary::Impl::matchFor(std::string_view font) {
  if (const auto found = files.find(font); found != files.end()) return found->second;
  return files.emplace(std::string(font), matchSystemFont(matcher, standIns, font, "bundled"))
      .first->second;
}

const std::string* FontLibrary::Impl::loaded(std::string_view font) {
  const std::string& file = matchFor(font).file;
  if (file.empty()) return nullptr;
  if (page_face_loaded(file.c_str()) == 0) {
    if (failed.insert(file).second) std::cerr << "cannot open font " << file << ": not loaded\n";
    return nullptr;
  }
  return &file;
}

const PageFont& FontLibrary::Impl::sizedFor(const std::string& file, int px) {
  const auto key = std::make_pair(file, px);
  if (const auto found = sized.find(key); found != sized.end()) return found->second;
  char text[256];
  page_face_css(file.c_str(), px, text, sizeof text);
  const int em = page_face_metric(file.c_str(), 0);
  const int ascent = page_face_metric(file.c_str(), 1);
  const int descent = page_face_metric(file.c_str(), 2);
  return sized
      .emplace(key, PageFont{text, pixels(ascent, em, px), pixels(ascent + descent, em, px)})
      .first->second;
}

FontLibrary::FontLibrary(std::vector<FontStandIn> standIns) : impl_(std::make_unique<Impl>()) {
  impl_->standIns = std::move(standIns);
}

FontLibrary::~FontLibrary() = default;

// Bundled is enough: the faces may not have arrived yet.
std::string FontLibrary::fileFor(std::string_view font) const {
  return impl_->matchFor(font).file;
}

// The canvas strokes a rim itself, so an outline needs no face of its own.
void* FontLibrary::open(std::string_view font, int pixelSize, int) const {
  const std::string* file = impl_->loaded(font);
  if (!file) return nullptr;
  return const_cast<PageFont*>(&impl_->sizedFor(*file, std::max(1, pixelSize)));
}

double FontLibrary::lineWidth(std::string_view font, double size, std::string_view utf8) const {
  const int px = pixelSizeFor(size);
  const auto* sized = static_cast<const PageFont*>(open(font, px));
  if (utf8.empty()) return 0;
  if (!sized) return codePoints(utf8) * kFallbackAdvance * size;
  return page_text_width(sized->css.c_str(), std::string(utf8).c_str()) * size / px;
}

bool FontLibrary::hasGlyph(std::string_view font, char32_t codePoint) const {
  const std::string* file = impl_->loaded(font);
  return file && page_face_has(file->c_str(), static_cast<int>(codePoint)) != 0;
}

double FontLibrary::lineHeight(std::string_view font, double size) const {
  const int px = pixelSizeFor(size);
  const std::string* file = impl_->loaded(font);
  if (!file) return kFallbackLineHeight * size;
  const int em = page_face_metric(file->c_str(), 0);
  const int ascent = page_face_metric(file->c_str(), 1);
  const int descent = page_face_metric(file->c_str(), 2);
  const int gap = page_face_metric(file->c_str(), 3);
  return pixels(ascent + descent + gap, em, px) * size / px;
}

}  // namespace platform::sdl
