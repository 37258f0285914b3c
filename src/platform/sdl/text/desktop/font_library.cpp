#include "platform/sdl/text/font_library.h"

#include <SDL_rwops.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <tuple>

#include "platform/files/bounded_read.h"
#include "platform/sdl/text/font_lookup.h"
#include "platform/sdl/text/system_font_match.h"

namespace platform::sdl {

namespace {

// Without any font file the layout still needs numbers: a rough average advance.
constexpr double kFallbackAdvance = 0.5;
constexpr double kFallbackLineHeight = 1.2;
// The largest face file read: the game's are under 1 MB, the largest CJK faces about 20 MB.
constexpr std::size_t kMaxFontFileBytes = 64u << 20;

int pixelSizeFor(double size) {
  return std::max(1, static_cast<int>(std::lround(size)));
}

double codePoints(std::string_view utf8) {
  return static_cast<double>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

struct FontLibrary::Impl {
  // SDL_ttf counts its starts, so each library's TTF_Quit undoes only its own TTF_Init.
  bool started = false;
  std::vector<FontStandIn> standIns;
  FontMatcher matcher;
  std::map<std::string, FontMatch, std::less<>> files;  // by the name asked for
  // Each face's file, read once and kept for every size opened from it: a size opened later
  // then reads no file (in the browser every read is a call out to JavaScript).
  std::map<std::string, std::string, std::less<>> faceBytes;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;  // file, pixel size, outline
  std::set<std::string> failed;

  FontMatch resolve(std::string_view font) const;
  const FontMatch& matchFor(std::string_view font);
  const std::string* bytesOf(const std::string& file);
  void warnOnce(const std::string& key, const std::string& message);
};

FontMatch FontLibrary::Impl::resolve(std::string_view font) const {
  return matchSystemFont(matcher, standIns, font, "installed");
}

const FontMatch& FontLibrary::Impl::matchFor(std::string_view font) {
  if (const auto found = files.find(font); found != files.end()) return found->second;
  return files.emplace(std::string(font), resolve(font)).first->second;
}

const std::string* FontLibrary::Impl::bytesOf(const std::string& file) {
  if (const auto found = faceBytes.find(file); found != faceBytes.end()) return &found->second;
  BoundedRead read = readBoundedFile(file, kMaxFontFileBytes);
  if (read.problem != ReadProblem::none) {
    warnOnce(file, "cannot open font " + file + ": " + describe(read.problem, kMaxFontFileBytes));
    return nullptr;
  }
  return &faceBytes.emplace(file, std::move(read.bytes)).first->second;
}

void FontLibrary::Impl::warnOnce(const std::string& key, const std::string& message) {
  if (failed.insert(key).second) std::cerr << message << '\n';
}

FontLibrary::FontLibrary(std::vector<FontStandIn> standIns) : impl_(std::make_unique<Impl>()) {
  impl_->standIns = std::move(standIns);
  if (TTF_Init() == 0) {
    impl_->started = true;
  } else {
    std::cerr << "cannot start SDL_ttf: " << TTF_GetError() << '\n';
  }
}

FontLibrary::~FontLibrary() {
  for (const auto& [key, font] : impl_->fonts) {
    if (font) TTF_CloseFont(font);
  }
  if (impl_->started) TTF_Quit();
}

std::string FontLibrary::fileFor(std::string_view font) const {
  return impl_->matchFor(font).file;
}

void* FontLibrary::open(std::string_view font, int pixelSize, int outline) const {
  if (!impl_->started) return nullptr;
  const FontMatch& match = impl_->matchFor(font);
  const std::string& file = match.file;
  if (file.empty()) return nullptr;
  const auto key = std::make_tuple(file, std::max(1, pixelSize), std::max(0, outline));
  if (const auto found = impl_->fonts.find(key); found != impl_->fonts.end()) return found->second;
  TTF_Font* opened = nullptr;
  if (const std::string* bytes = impl_->bytesOf(file)) {
    // The font reads from the kept bytes, which outlive it (the destructor closes every font
    // first); it owns only the small reader around them.
    SDL_RWops* reader = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    opened = reader ? TTF_OpenFontRW(reader, 1, std::get<1>(key)) : nullptr;
    if (!opened) impl_->warnOnce(file, "cannot open font " + file + ": " + TTF_GetError());
  }
  if (opened && !match.hinted) TTF_SetFontHinting(opened, TTF_HINTING_NONE);
  // Set once on an instance of its own: changing a font's outline empties its glyph cache.
  if (opened && std::get<2>(key) > 0) TTF_SetFontOutline(opened, std::get<2>(key));
  impl_->fonts.emplace(key, opened);  // a failure is remembered too, so it is tried once
  return opened;
}

double FontLibrary::lineWidth(std::string_view font, double size, std::string_view utf8) const {
  const int px = pixelSizeFor(size);
  auto* ttf = static_cast<TTF_Font*>(open(font, px));
  if (utf8.empty()) return 0;
  int w = 0, h = 0;
  if (!ttf || TTF_SizeUTF8(ttf, std::string(utf8).c_str(), &w, &h) != 0) {
    return codePoints(utf8) * kFallbackAdvance * size;
  }
  return w * size / px;
}

bool FontLibrary::hasGlyph(std::string_view font, char32_t codePoint) const {
  auto* ttf = static_cast<TTF_Font*>(open(font, pixelSizeFor(40)));
  return ttf && TTF_GlyphIsProvided32(ttf, static_cast<Uint32>(codePoint)) != 0;
}

double FontLibrary::lineHeight(std::string_view font, double size) const {
  const int px = pixelSizeFor(size);
  auto* ttf = static_cast<TTF_Font*>(open(font, px));
  if (!ttf) return kFallbackLineHeight * size;
  const int skip = TTF_FontLineSkip(ttf);
  return (skip > 0 ? skip : TTF_FontHeight(ttf)) * size / px;
}

}  // namespace platform::sdl
