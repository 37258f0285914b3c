#pragma once

namespace scenes {

// The least height a small button's touch area is given, in content units: 44 CSS pixels, what
// phones ask of a control, on a 360 x 800 phone (800 units across 360 pixels). The buttons that
// get it stand far enough from every other control that the grown areas overlap none.
inline constexpr double kMinTouchHeight = 98;

}  // namespace scenes
