/*
 * Asks fontconfig for the installed face nearest to a family and style, and copies its file path
 * and family names into a FontMatch. Every query uses the configuration its FontMatcher loaded.
 * The patterns are freed when match returns, so only copies leave it.
 */
#include "platform/sdl/text/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform::sdl {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* fcText(const std::string& s) {
  return reinterpret_cast<const FcChar8*>(s.c_str());
}

std::vector<std::string> familiesOf(const FcPattern& match) {
  std::vector<std::string> families;
  FcChar8* family = nullptr;
  // The index walks the pattern's family names until fontconfig reports none at that position.
  // Each string belongs to the pattern, hence the copy.
  for (int i = 0; FcPatternGetString(&match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    families.emplace_back(reinterpret_cast<const char*>(family));
  }
  return families;
}

// As fontconfig compares families: "CabinSketch" is "Cabin Sketch".
std::string folded(const std::string& s) {
  std::string out;
  for (const unsigned char c : s) {
    // Only spaces go; a hyphen still counts, so "Cabin-Sketch" would differ from "Cabin Sketch".
    if (c != ' ') out += static_cast<char>(std::tolower(c));
  }
  return out;
}

}  // namespace

bool FontMatch::hasFamily(const std::string& family) const {
  return std::ranges::any_of(families,
                             [&](const std::string& f) { return folded(f) == folded(family); });
}

struct FontMatcher::Config {
  // Null when loading fails; match then returns an empty FontMatch.
  FcConfig* config = FcInitLoadConfigAndFonts();
  ~Config() {
    if (config) FcConfigDestroy(config);
  }
};

FontMatcher::FontMatcher() : config_(std::make_unique<Config>()) {}

FontMatcher::~FontMatcher() = default;

FontMatch FontMatcher::match(const FontFace& face) const {
  FcConfig* const config = config_->config;
  if (!config) return {};
  const Pattern pattern(FcPatternCreate());
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_FAMILY, fcText(face.family));
  FcPatternAddString(pattern.get(), FC_STYLE, fcText(face.style));
  // Both substitutions have to come before FcFontMatch: they apply the configuration's rules and
  // fill in the properties left unset. The rules may add other families, one reason the result can
  // differ from the face asked for.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(config, pattern.get(), &result));
  if (!match) return {};
  FontMatch found;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch) {
    found.file = reinterpret_cast<const char*>(file);
  }
  found.families = familiesOf(*match);
  return found;
}

}  // namespace platform::sdl
