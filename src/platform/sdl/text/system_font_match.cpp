#include "platform/sdl/text/system_font_match.h"

#include <iostream>
#include <string>

#include "platform/sdl/text/system_fonts.h"

namespace platform::sdl {

FontMatch matchSystemFont(const FontMatcher& matcher, const std::vector<FontStandIn>& standIns,
                          std::string_view font, std::string_view present) {
  const FontFace face =
      systemFontFace(standIns, font).value_or(FontFace{std::string(font), "Regular"});
  const FontMatch match = matcher.match(face);
  // Tested first: an empty match has no families either, and would otherwise be reported as a
  // replacement with a blank file name.
  if (match.file.empty()) {
    std::cerr << "font \"" << font << "\": no font is " << present << '\n';
  } else if (!match.hasFamily(face.family)) {
    std::cerr << "font \"" << font << "\": " << face.family << " is not " << present << "; using "
              << match.file << '\n';
  }
  return match;
}

}  // namespace platform::sdl
