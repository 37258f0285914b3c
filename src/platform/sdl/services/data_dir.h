#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "platform/run/game_description.h"
#include "platform/run/launch_options.h"

namespace platform::sdl {

// Where the boxes are kept: --data-dir (made if missing), else the user's own data folder for
// the game (named by its organisation and app name). Nothing, with a message on `errors`,
// when neither can be had.
std::optional<std::filesystem::path> dataDirFor(const LaunchOptions& options,
                                                const GameDescription& game, std::ostream& errors);

}  // namespace platform::sdl
