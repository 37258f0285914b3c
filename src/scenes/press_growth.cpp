/*
 * Tests the scale after growth: 8000 becomes 9600, which then stays.
 */
#include "scenes/press_growth.h"

namespace scenes {

void growOnPress(platform::DisplayObject& button) {
  if (button.xScale() * kPressGrowth <= kMaxPressScale) button.scale(kPressGrowth, kPressGrowth);
}

}  // namespace scenes
