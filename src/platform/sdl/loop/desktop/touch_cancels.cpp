#include "platform/sdl/loop/touch_cancels.h"

namespace platform::sdl {

// SDL's desktop drivers lift a finger only when it is lifted.
bool fingerWasCancelled(SDL_FingerID) {
  return false;
}

}  // namespace platform::sdl
