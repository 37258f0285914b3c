#pragma once

#include <string_view>
#include <vector>

#include "platform/run/game_description.h"
#include "platform/sdl/text/font_lookup.h"

namespace platform::sdl {

// The file for one of the game's system font names: the stand-in table's face, or the name
// itself as a family, as `matcher` finds it. Says on standard error, in one line, when no font
// is `present` at all ("installed", "bundled") or another face stands in for the one asked for.
FontMatch matchSystemFont(const FontMatcher& matcher, const std::vector<FontStandIn>& standIns,
                          std::string_view font, std::string_view present);

}  // namespace platform::sdl
