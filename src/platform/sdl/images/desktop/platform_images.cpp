#include "platform/sdl/images/platform_images.h"

namespace platform::sdl {

// No page here: the game decodes every file itself, on a few workers, enough to decode a
// screen's few images side by side.

bool pageDecodesImages() {
  return false;
}

std::unique_ptr<PageImages> pageImages() {
  return nullptr;
}

unsigned imageDecodeWorkers() {
  return 4;
}

}  // namespace platform::sdl
