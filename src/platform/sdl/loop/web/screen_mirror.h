#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display/stage_summary.h"
#include "platform/engine.h"

namespace platform::sdl {

// Keeps the page told what the stage shows and what can be tapped (Module.onScreen, given
// JSON), so that the page can mirror it outside the canvas for a screen reader or a keyboard;
// and taps, for the page, the target it names.
class ScreenMirror {
 public:
  explicit ScreenMirror(Engine& engine) : engine_(engine) {}

  // After a frame step: tells the page when anything it mirrors changed.
  void publish();
  // From the page: a tap on target `index` of the summary numbered `summary`, made at the
  // start of the next frame step; a summary since replaced is ignored.
  void requestTap(int summary, int index);
  // Before a frame step: the tap asked for, if its target still takes it.
  void tapRequested();

 private:
  Engine& engine_;
  std::vector<TouchTarget> targets_;
  std::string last_;
  int number_ = 0;
  std::optional<int> tap_;
};

}  // namespace platform::sdl
