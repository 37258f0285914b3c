#pragma once

#include "app/app_context.h"

namespace scenes {

// Makes every screen known to the scene manager by name; returns the first one, the title.
std::string registerScenes(app::AppContext& ctx);

}  // namespace scenes
