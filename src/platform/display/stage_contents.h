#pragma once

#include <set>
#include <string>

#include "platform/display/display_nodes.h"

namespace platform {

// What a display tree holds that a renderer keeps resources for.
struct StageContents {
  std::set<std::string> images;        // every image file in the tree, shown or hidden
  std::set<std::string> shownImages;   // those in visible groups: about to be drawn
  std::set<const Text*> texts;         // every text object in the tree
  std::set<const RoundedRect*> rects;  // every rounded rectangle in the tree
};

StageContents contentsOf(const Group& root);

}  // namespace platform
