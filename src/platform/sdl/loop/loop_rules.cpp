/*
 * Routes translated events to the engine's touches, the pause state, the hooks or the quit flag,
 * and moves the scheduler on by real time. Pausing gates the rest: pointer input and elapsed time
 * are dropped, not saved up, until the game resumes.
 */
#include "platform/sdl/loop/loop_rules.h"

#include <algorithm>

namespace platform::sdl {

void LoopRules::handle(const InputEvent& event, const Letterbox& box) {
  redraw_.windowEvent(event.kind);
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
    case InputKind::Cancel:
      if (!paused_) engine_.touches.cancel();
      break;
    case InputKind::Pause:
      pause();
      break;
    case InputKind::Resume:
      resume();
      break;
    case InputKind::DeviceReset:
      if (hooks_.deviceReset) hooks_.deviceReset();
      break;
    case InputKind::Quit:
      quit_ = true;
      break;
    case InputKind::Redraw:
    case InputKind::None:
      break;
  }
}

void LoopRules::frame(Millis elapsed) {
  if (paused_ || elapsed <= Millis{0}) return;
  engine_.scheduler.advanceTo(engine_.clock.now() + elapsed);
}

std::optional<Millis> LoopRules::idleTime() const {
  if (paused_) return std::nullopt;
  if (needsDraw() || engine_.scheduler.hasTweens()) return Millis{0};
  const auto due = engine_.scheduler.nextTimerDue();
  if (!due) return std::nullopt;
  // A timer already overdue gives zero, not a negative wait: due at 900 with the clock at 950, the
  // result is 0.
  return std::max(Millis{0}, *due - engine_.clock.now());
}

void LoopRules::pause() {
  if (paused_) return;
  paused_ = true;
  // A touch in progress ends here, because its release would be ignored while paused.
  engine_.touches.cancel();
  if (hooks_.pause) hooks_.pause();
}

void LoopRules::resume() {
  if (!paused_) return;
  paused_ = false;
  if (hooks_.resume) hooks_.resume();
}

}  // namespace platform::sdl
