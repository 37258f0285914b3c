#include "platform/sdl/system_fonts.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform::sdl {

namespace {

struct Entry {
  std::string_view name;
  std::string_view family;
  std::string_view style;
};

// Comic Neue Bold has the felt-tip look; Liberation Sans keeps Arial's metrics, so wrapped
// text breaks where it would on the phones.
constexpr std::array kFaces{
    Entry{"marker felt", "Comic Neue", "Bold"},
    Entry{"chalkduster", "Cabin Sketch", "Bold"},
    Entry{"arial", "Liberation Sans", "Regular"},
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

std::optional<FontFace> systemFontFace(std::string_view name) {
  for (const Entry& e : kFaces) {
    if (equalsIgnoringCase(e.name, name))
      return FontFace{std::string(e.family), std::string(e.style)};
  }
  return std::nullopt;
}

}  // namespace platform::sdl
