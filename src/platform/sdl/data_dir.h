#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "platform/run/launch_options.h"

namespace platform::sdl {

// Where the boxes are kept: --data-dir (made if missing), else the user's own data folder for
// the game. Nothing, with a message on `errors`, when neither can be had.
std::optional<std::filesystem::path> dataDirFor(const LaunchOptions& options, std::ostream& errors);

}  // namespace platform::sdl
