#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run/game_description.h"

namespace platform::sdl {

// A face for fontconfig to find.
struct FontFace {
  std::string family;
  std::string style;  // fontconfig style name, e.g. "Bold"
};

// The face standing in for a system font name (any case); nothing for a name not in the table.
std::optional<FontFace> systemFontFace(const std::vector<FontStandIn>& table,
                                       std::string_view name);

}  // namespace platform::sdl
