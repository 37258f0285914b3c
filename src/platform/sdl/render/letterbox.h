#pragma once

#include "platform/display/geometry.h"
#include "platform/services/system_services.h"

namespace platform::sdl {

// The content area scaled uniformly to fit the screen and centred on it; what is left over
// on two sides stays black.
struct Letterbox {
  double scale = 1;  // device pixels per content unit
  double offsetX = 0;
  double offsetY = 0;
  Size content;

  static Letterbox fit(Size content, PixelSize screen) {
    if (content.width <= 0 || content.height <= 0) return {1, 0, 0, content};
    const double sx = screen.width / content.width;
    const double sy = screen.height / content.height;
    const double s = sx < sy ? sx : sy;
    return {s, (screen.width - content.width * s) / 2, (screen.height - content.height * s) / 2,
            content};
  }

  Point toContent(Point pixel) const {
    return {(pixel.x - offsetX) / scale, (pixel.y - offsetY) / scale};
  }
  Point toPixels(Point p) const { return {offsetX + p.x * scale, offsetY + p.y * scale}; }
  // The content area on the screen, in pixels.
  Rect area() const { return {offsetX, offsetY, content.width * scale, content.height * scale}; }
};

}  // namespace platform::sdl
