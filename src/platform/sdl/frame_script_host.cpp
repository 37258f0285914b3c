/*
 * Moves the engine's virtual clock in steps that end on a frame boundary or at the end of the
 * wait. After each step the overlay is traced if it changed, window events are pumped, and a frame
 * is drawn if one is needed. Events come before the draw, so a device reset is dealt with first.
 */
#include "platform/sdl/frame_script_host.h"

#include <algorithm>

namespace platform::sdl {

// At 30 fps, boundaries 1, 2 and 3 fall at 33, 67 and 100 ms.
Millis FrameScriptHost::frameTime(long long k) const {
  // Whole-number rounding of k * 1000 / fps, half away from zero.
  return Millis{(2 * k * 1000 + fps_) / (2 * fps_)};
}

void FrameScriptHost::advance(Millis duration) {
  const Millis target = engine_.clock.now() + duration;
  while (!quit_ && engine_.clock.now() < target) {
    while (frameTime(frame_ + 1) <= engine_.clock.now()) ++frame_;
    // Boundary frame_ + 1 is now strictly ahead of the clock, so the step is never empty: at 30
    // fps, a 50 ms wait from 0 stops at 33, then at 50.
    const Millis step = std::min(frameTime(frame_ + 1), target);
    engine_.scheduler.advanceTo(step);
    afterStep();
  }
}

namespace {

// An unnamed child followed by a hidden "menu" gives "- menu(hidden)".
std::string overlayContents(const Group& overlay) {
  std::string out;
  for (const auto& child : overlay.children()) {
    if (!out.empty()) out += ' ';
    out += child->name().empty() ? "-" : child->name();
    if (!child->isVisible()) out += "(hidden)";
  }
  return out.empty() ? "none" : out;
}

}  // namespace

void FrameScriptHost::afterStep() {
  traceOverlay();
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

void FrameScriptHost::traceOverlay() {
  std::string now = overlayContents(engine_.stage.overlay());
  if (now == overlay_) return;
  overlay_ = std::move(now);
  engine_.trace.write("overlay", overlay_);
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
