#include "platform/sdl/loop/image_wait.h"

namespace platform::sdl {

ImageWait::Frame ImageWait::decide(bool needsDraw, bool paused, bool ready) {
  if (paused) return Frame::none;  // nothing is drawn in the background, however stale
  const bool redraw = partial_ && ready;
  if (!needsDraw && !redraw) return Frame::none;
  holding_ = !ready;
  return holding_ ? Frame::held : Frame::draw;
}

}  // namespace platform::sdl
