#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "platform/run/game_description.h"
#include "platform/run/launch_options.h"

namespace platform::sdl {

// The user's base folder for data files: XDG_DATA_HOME when it is an absolute path (a relative
// one is ignored, as the base-directory rules say), else HOME/.local/share when HOME is an
// absolute path. Nothing otherwise: an empty or relative HOME would put the boxes under "/" or
// under whatever folder the game was started in.
std::optional<std::filesystem::path> dataHomeFrom(const char* xdgDataHome, const char* home);

// Where the boxes are kept: --data-dir (made if missing), else the game's folder (named by its
// organisation and app name) in the user's data home, made if missing. Nothing, with one line on
// `errors`, when neither can be had: the game then plays with its counters in memory.
std::optional<std::filesystem::path> dataDirFor(const LaunchOptions& options,
                                                const GameDescription& game, std::ostream& errors);

}  // namespace platform::sdl
