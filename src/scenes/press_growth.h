#pragma once

#include "platform/display/display_object.h"

namespace scenes {

// The title's Start button and the result screen's next button grow with every press, by
// this factor from their current size, up to a scale some 4,000,000 units wide.
inline constexpr double kPressGrowth = 1.2;
inline constexpr double kMaxPressScale = 10'000;

// One press's growth, unless it would take the button past the cap: unchecked, thousands of
// presses would take the scale to infinity, where the button can no longer be hit.
void growOnPress(platform::DisplayObject& button);

}  // namespace scenes
