/*
 * Holds a forced redraw until a frame is drawn, then records the stage revision that later changes
 * are measured against.
 */
#include "platform/sdl/loop/redraw_rule.h"

namespace platform::sdl {

void RedrawRule::windowEvent(InputKind kind) {
  if (kind == InputKind::Redraw || kind == InputKind::DeviceReset || kind == InputKind::Resume) {
    forced_ = true;
  }
}

void RedrawRule::drawn() {
  drawnRevision_ = stage_.revision();
  forced_ = false;
  stage_.frameDrawn();
}

}  // namespace platform::sdl
