#pragma once

#include <string>
#include <vector>

#include "platform/sdl/system_fonts.h"

namespace platform::sdl {

// What fontconfig chose for a face: it always chooses something, so the caller compares the
// families to learn whether the face asked for is installed.
struct FontMatch {
  std::string file;                   // empty when fontconfig found no font at all
  std::vector<std::string> families;  // every family name the chosen file carries
  bool hasFamily(const std::string& family) const;
};

FontMatch matchFont(const FontFace& face);

}  // namespace platform::sdl
