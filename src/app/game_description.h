#pragma once

#include "platform/run/game_description.h"

namespace app {

// The game as the engine sees it: names, fonts and sound channels.
platform::GameDescription gameDescription();

}  // namespace app
