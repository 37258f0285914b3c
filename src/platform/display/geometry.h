/*
 * Plain value types for positions, sizes, bounds and colours, shared by the display tree, hit
 * testing and text layout.
 */
#pragma once

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
};

struct Size {
  double width = 0;
  double height = 0;
};

// Axis-aligned rectangle given by its top-left corner.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  // All four edges count as inside, so even a zero-sized rectangle contains its own corner;
  // callers that need an area must check the size.
  bool contains(Point p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

// Channels from 0 to 1.
struct Color {
  double r = 1;
  double g = 1;
  double b = 1;

  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kWhite{1, 1, 1};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kRed{1, 0, 0};
inline constexpr Color kGreen{0, 1, 0};
inline constexpr Color kYellow{1, 1, 0};

}  // namespace platform
