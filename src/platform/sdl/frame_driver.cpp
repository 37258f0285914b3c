/*
 * Turns input events into engine touches and run state, and decides when a frame has to be drawn.
 * While paused, touches are dropped, the scheduler stands still and no draw is due. The caller
 * passes events to handle and time to frame, and must call drawn after drawing, or needsDraw stays
 * true.
 */
#include "platform/sdl/frame_driver.h"

namespace platform::sdl {

void FrameDriver::handle(const InputEvent& event, const Letterbox& box) {
  switch (event.kind) {
    case InputKind::Press:
      if (!paused_) engine_.touches.press(box.toContent(event.pixel));
      break;
    case InputKind::Move:
      if (!paused_) engine_.touches.move(box.toContent(event.pixel));
      break;
    case InputKind::Release:
      if (!paused_) engine_.touches.release(box.toContent(event.pixel));
      break;
    case InputKind::Pause:
      pause();
      break;
    case InputKind::Resume:
      resume();
      break;
    case InputKind::Redraw:
      forceDraw_ = true;
      break;
    case InputKind::DeviceReset:
      if (hooks_.deviceReset) hooks_.deviceReset();
      forceDraw_ = true;
      break;
    case InputKind::Quit:
      quit_ = true;
      break;
    case InputKind::None:
      break;
  }
}

void FrameDriver::frame(Millis elapsed) {
  if (paused_ || elapsed <= Millis{0}) return;
  engine_.scheduler.advanceTo(engine_.clock.now() + elapsed);
}

bool FrameDriver::needsDraw() const {
  return !paused_ && (forceDraw_ || engine_.stage.revision() != drawnRevision_);
}

void FrameDriver::drawn() {
  drawnRevision_ = engine_.stage.revision();
  forceDraw_ = false;
}

void FrameDriver::pause() {
  if (paused_) return;
  paused_ = true;
  // A release that arrives while paused is dropped, so a touch still down has to be ended here.
  engine_.touches.cancel();
  if (hooks_.pause) hooks_.pause();
}

void FrameDriver::resume() {
  if (!paused_) return;
  paused_ = false;
  forceDraw_ = true;
  if (hooks_.resume) hooks_.resume();
}

}  // namespace platform::sdl
