#include "platform/sdl/script/virtual_clock_host.h"

#include <algorithm>

namespace platform::sdl {

Millis VirtualClockHost::frameTime(long long k) const {
  // Whole-number rounding of k * 1000 / fps, half away from zero.
  return Millis{(2 * k * 1000 + fps_) / (2 * fps_)};
}

namespace {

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

long long VirtualClockHost::frameAtOrAfter(Millis t) const {
  long long k = std::max<long long>(frame_, t.count() * fps_ / 1000 - 1);
  while (frameTime(k) < t) ++k;
  return k;
}

void VirtualClockHost::advance(Millis duration) {
  const Millis target = engine_.clock.now() + duration;
  while (!quitRequested() && engine_.clock.now() < target) {
    while (frameTime(frame_ + 1) <= engine_.clock.now()) ++frame_;
    Millis step = std::min(frameTime(frame_ + 1), target);
    // While nothing moves and nothing waits to be drawn or traced, the steps up to the one
    // where the next timer fires would change nothing: that one is taken at once.
    if (!engine_.scheduler.hasTweens() && !(hooks_.draw && redraw_.needed()) &&
        overlayContents(engine_.stage.overlay()) == overlay_) {
      const auto due = engine_.scheduler.nextTimerDue();
      const Millis until = due ? std::clamp(*due, step, target) : target;
      step = std::min(frameTime(frameAtOrAfter(until)), target);
    }
    engine_.scheduler.advanceTo(step);
    afterStep();
  }
}

void VirtualClockHost::afterStep() {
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
  } else if (!hooks_.draw) {
    // Unseen, a step stands for the frame it would have drawn: what waits for the first
    // frame runs after the first step.
    engine_.stage.frameDrawn();
  }
}

void VirtualClockHost::traceOverlay() {
  std::string now = overlayContents(engine_.stage.overlay());
  if (now == overlay_) return;
  overlay_ = std::move(now);
  engine_.trace.write("overlay", overlay_);
}

bool VirtualClockHost::centreOf(const std::string& name, Point& centre) const {
  const auto found = engine_.stage.findShown(name);
  if (!found) return false;
  const Rect r = found->contentBounds();
  centre = {r.x + r.width / 2, r.y + r.height / 2};
  return true;
}

bool VirtualClockHost::screenshot(const std::string& file) {
  return hooks_.screenshot && hooks_.screenshot(file);
}

bool VirtualClockHost::contrast(const std::string& file) {
  return hooks_.contrast && hooks_.contrast(file);
}

}  // namespace platform::sdl
