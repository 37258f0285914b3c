#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display/stage_summary.h"
#include "platform/engine.h"

namespace platform::sdl {

// Keeps the page told what the stage shows and what can be acted on (Module.onScreen, given
// JSON), so that the page can mirror it outside the canvas for a screen reader or a keyboard;
// and taps, for the page, the target it names. The page is told the screen's words, its
// targets by their names and boxes, a number that changes with each screen or panel the
// player faces, whether that is the game's first screen (where back leaves the page) and
// whether a transition is under way.
class ScreenMirror {
 public:
  explicit ScreenMirror(Engine& engine) : engine_(engine) {}

  // After a frame step: tells the page when anything it mirrors changed.
  void publish();
  // From the page: a tap on target `index` of the summary numbered `summary`, made at the
  // start of the next frame step that takes input; a summary since replaced is ignored.
  void requestTap(int summary, int index);
  // Before a frame step: the tap asked for, if its target still takes it.
  void tapRequested();

 private:
  Engine& engine_;
  StageSummary shown_;  // as last published
  std::string scene_;
  std::string home_;  // the first scene shown
  int screen_ = 0;    // counts the screens the player has faced
  std::string last_;
  int number_ = 0;
  std::optional<int> tap_;
  bool tried_ = false;  // tapRequested() took tap_ since the last publish
};

}  // namespace platform::sdl
