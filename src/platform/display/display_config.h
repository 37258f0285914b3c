#pragma once

namespace platform {

// How the content area is put on the screen: letterboxed, uniformly scaled and centred.
struct DisplayConfig {
  int contentWidth = 800;
  int contentHeight = 1200;
  double scale = 1;    // device pixels per content unit
  bool hiRes = false;  // use "@2x" image files where they exist
  int framesPerSecond = 30;
};

}  // namespace platform
