#pragma once

#include "content/game_file.h"
#include "platform/run/game_description.h"

namespace app {

// The game as the engine sees it: fonts, sound channels and the title's images, the same for
// every game folder; the title, save folder and first question's photo are left empty.
platform::GameDescription gameDescription();

// The same with the folder's own name, save folder and first photo.
platform::GameDescription gameDescription(const content::GameFile& game);

}  // namespace app
