#pragma once

#include "platform/display/display_config.h"
#include "platform/services/system_services.h"

namespace app {

// The logical area the game lays itself out in: at least 800 x 1200 units, widened or
// heightened to the screen's proportions.
struct ContentArea {
  int width = 800;
  int height = 1200;
};

// A screen with no pixels in either direction gets the base area.
ContentArea contentArea(platform::PixelSize screen);

// The content area letterboxed onto the screen, with the image set and frame rate to use.
platform::DisplayConfig configureDisplay(platform::PixelSize screen);

}  // namespace app
