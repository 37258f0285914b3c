/*
 * Derives the video settings of a run from its launch options. The hidden-run test decides the
 * driver hint, the window's visibility and the software renderer together, so the three agree.
 */
#include "platform/sdl/render/video_setup.h"

#include <SDL.h>

#include <cstdlib>

namespace platform::sdl {

bool headless(const LaunchOptions& options) {
  return options.script.has_value() && !options.window;
}

void setVideoHints(const LaunchOptions& options) {
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  // Each press must arrive once: no mouse events made from touches, nor the reverse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // An SDL_VIDEODRIVER that is set, even to an empty string, counts as a choice and keeps the
  // dummy driver from being requested.
  if (headless(options) && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  }
}

WindowOptions windowOptionsFor(const LaunchOptions& options, const std::string& title) {
  WindowOptions window;
  window.title = title;
  window.size = options.size;
  window.visible = !headless(options);
  window.software = headless(options);
  return window;
}

}  // namespace platform::sdl
