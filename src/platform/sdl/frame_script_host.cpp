#include "platform/sdl/frame_script_host.h"

#include <algorithm>

namespace platform::sdl {

Millis FrameScriptHost::frameTime(long long k) const {
  // Whole-number rounding of k * 1000 / fps, half away from zero.
  return Millis{(2 * k * 1000 + fps_) / (2 * fps_)};
}

void FrameScriptHost::advance(Millis duration) {
  const Millis target = engine_.clock.now() + duration;
  while (!quit_ && engine_.clock.now() < target) {
    while (frameTime(frame_ + 1) <= engine_.clock.now()) ++frame_;
    const Millis step = std::min(frameTime(frame_ + 1), target);
    engine_.scheduler.advanceTo(step);
    afterStep();
  }
}

void FrameScriptHost::afterStep() {
  if (hooks_.pump) {
    for (const InputKind kind : hooks_.pump()) {
      if (kind == InputKind::Quit) quit_ = true;
      if (kind == InputKind::DeviceReset && hooks_.deviceReset) hooks_.deviceReset();
      redraw_.windowEvent(kind);
    }
  }
  if (hooks_.draw && redraw_.needed()) {
    hooks_.draw();
    redraw_.drawn();
  }
}

bool FrameScriptHost::centreOf(const std::string& name, Point& centre) const {
  const auto found = engine_.stage.findShown(name);
  if (!found) return false;
  const Rect r = found->contentBounds();
  centre = {r.x + r.width / 2, r.y + r.height / 2};
  return true;
}

bool FrameScriptHost::screenshot(const std::string& file) {
  return hooks_.screenshot && hooks_.screenshot(file);
}

}  // namespace platform::sdl
