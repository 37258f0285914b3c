#pragma once

namespace platform::sdl {

// Whether the display a window goes to was chosen outside the game, so that a window on SDL's
// offscreen or dummy driver is meant rather than a fallback no one can see. Each build
// compiles its own side (desktop/display_choice.cpp, web/display_choice.cpp).
bool displayChosenOutside();

}  // namespace platform::sdl
