#pragma once

#include <memory>
#include <string>

#include "platform/display/display_nodes.h"

namespace scenes {

// A picture the size of the content area, centred on it (or `drop` units lower). It keeps
// its proportions on every screen shape, cropped evenly where it overflows the area.
std::shared_ptr<platform::Image> addFullScreenPicture(platform::Group& view, std::string file,
                                                      platform::Size area, std::string name,
                                                      double drop = 0);

}  // namespace scenes
