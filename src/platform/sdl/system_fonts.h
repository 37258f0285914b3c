#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::sdl {

// A free face installed in place of a font the game names by its phone-system name.
struct FontFace {
  std::string family;
  std::string style;  // fontconfig style name, e.g. "Bold"
};

// The face standing in for a system font name (any case); nothing for a name not in the table.
std::optional<FontFace> systemFontFace(std::string_view name);

}  // namespace platform::sdl
