#include "platform/sdl/text/system_fonts.h"

#include <algorithm>
#include <cctype>

namespace platform::sdl {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // Passing both ends compares lengths too: "Arial" does not match "Arial Bold". Unsigned bytes
  // keep tolower defined above 127.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

std::optional<FontFace> systemFontFace(const std::vector<FontStandIn>& table,
                                       std::string_view name) {
  for (const FontStandIn& e : table) {
    if (equalsIgnoringCase(e.name, name)) return FontFace{e.family, e.style};
  }
  return std::nullopt;
}

}  // namespace platform::sdl
