#include "platform/sdl/images/platform_images.h"

#include "platform/sdl/images/web/browser_images.h"

namespace platform::sdl {

bool pageDecodesImages() {
  return BrowserImages::available();
}

std::unique_ptr<PageImages> pageImages() {
  if (!BrowserImages::available()) return nullptr;
  return std::make_unique<BrowserImages>();
}

// The browser build has no threads: a scripted run in a page decodes each file when it is
// taken.
unsigned imageDecodeWorkers() {
  return 0;
}

}  // namespace platform::sdl
