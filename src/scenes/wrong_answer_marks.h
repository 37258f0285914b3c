#pragma once

#include <memory>

#include "platform/display/display_nodes.h"

namespace scenes {

// What the wrong releases of one question leave behind: the question screen writes it, the
// hint control reads it and clears the overlay.
struct WrongAnswerMarks {
  bool answeredWrong = false;  // set by every wrong release, never cleared while the scene lives
  std::weak_ptr<platform::RoundedRect> shade;  // the most recent wrong release's overlay
  std::weak_ptr<platform::Text> wrongText;     // and its "WRONG!"
};

}  // namespace scenes
