#pragma once

#include "platform/display/geometry.h"

namespace platform::sdl {

// What the window loop needs to know of one SDL event.
enum class InputKind {
  None,
  Press,
  Move,
  Release,
  Cancel,       // the system took the touch away: no release
  Pause,        // to the background, minimised or hidden
  Resume,       // back in front
  Redraw,       // exposed or resized: the frame must be drawn again
  DeviceReset,  // the renderer lost its textures
  Quit,         // close button, Escape, Android's back key
};

struct InputEvent {
  InputKind kind = InputKind::None;
  Point pixel;  // output pixels, for Press, Move and Release
};

}  // namespace platform::sdl
