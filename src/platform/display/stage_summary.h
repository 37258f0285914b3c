#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/stage.h"

namespace platform {

// A named object a tap would reach now, with the texts drawn over it as its label.
struct TouchTarget {
  std::string name;
  std::string label;  // the texts inside its bounds, in drawing order, space-separated
  Rect bounds;        // content units
  Point centre;       // a tap there reaches the object (or its label)
  std::weak_ptr<DisplayObject> object;
};

// What the stage shows, for a player who cannot see it: the texts in drawing order, and the
// objects a tap would act on. A text under an opaque shape drawn later is left out, and so is
// a target whose centre some other object would take.
struct StageSummary {
  std::vector<std::string> texts;
  // Each of those texts' name ("-" for none) and its lines as laid out.
  std::vector<std::pair<std::string, std::vector<std::string>>> lines;
  std::vector<TouchTarget> targets;
};

StageSummary summarize(const Stage& stage);

// Whether a tap at the target's centre would still reach it (or a text that is its label).
bool reaches(const Stage& stage, const TouchTarget& target);

}  // namespace platform
