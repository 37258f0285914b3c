#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/stage.h"

namespace platform {

// An object the player can act on now: one the game calls actionable, which a tap at its
// centre would reach, by the name the game gives it.
struct TouchTarget {
  std::string name;  // its accessible name
  Rect bounds;       // content units
  Point centre;      // a tap there reaches the object (or a text that passes touches to it)
  std::weak_ptr<DisplayObject> object;
};

// What the stage shows, for a player who cannot see it: its words in drawing order (the texts
// and the accessible names of pictures that are not to be acted on), and the objects to act
// on. A word under an opaque shape drawn later is left out.
struct StageSummary {
  std::vector<std::string> texts;
  std::vector<TouchTarget> targets;
  // The groups shown on the overlay: each a panel the player faces over the scene.
  std::vector<std::weak_ptr<const DisplayObject>> panels;
};

StageSummary summarize(const Stage& stage);

// Whether a tap at the target's centre would still reach it (or a text that passes touches
// to it).
bool reaches(const Stage& stage, const TouchTarget& target);

// Whether two summaries show the same panels: the same groups, none of them gone since.
bool samePanels(const StageSummary& a, const StageSummary& b);

}  // namespace platform
