#include "platform/sdl/render/display_choice.h"

namespace platform::sdl {

// The page's canvas is its display.
bool displayChosenOutside() {
  return true;
}

}  // namespace platform::sdl
