#pragma once

#include <SDL_touch.h>

namespace platform::sdl {

// Whether the finger that just went up was taken away by the system (a call, a gesture of
// the system's own) rather than lifted: SDL reports both as the finger going up. Asked once
// for each finger that goes up; each build has its own side (desktop/, web/).
bool fingerWasCancelled(SDL_FingerID finger);

}  // namespace platform::sdl
