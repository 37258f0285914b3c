#pragma once

#include "platform/display/stage.h"
#include "platform/sdl/loop/input_event.h"

namespace platform::sdl {

// Whether a frame must be drawn now, for the window loop and the scripted run alike: the
// stage changed since the last frame drawn, or the window lost what it showed (nothing drawn
// yet, exposed or resized, back from the background, textures lost with the device).
class RedrawRule {
 public:
  explicit RedrawRule(Stage& stage) : stage_(stage) {}

  // Takes note of a window event; those that spoil the shown frame force the next one.
  void windowEvent(InputKind kind);
  bool needed() const { return forced_ || stage_.revision() != drawnRevision_; }
  // A frame has been drawn; tells the stage so.
  void drawn();

 private:
  Stage& stage_;
  bool forced_ = true;
  unsigned long drawnRevision_ = 0;
};

}  // namespace platform::sdl
