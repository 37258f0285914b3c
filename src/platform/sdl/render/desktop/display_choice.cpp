#include "platform/sdl/render/display_choice.h"

#include <SDL.h>

namespace platform::sdl {

// A driver named in SDL_VIDEODRIVER is taken as meant (tests and scripted windows name one).
bool displayChosenOutside() {
  return SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

}  // namespace platform::sdl
