/*
 * Settles the saved-data folder in two stages: dataHomeFrom picks a base path without touching the
 * disk, then dataDirFor extends it for the game, creates it and reports failure.
 */
#include "platform/sdl/services/data_dir.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace platform::sdl {
namespace {

// getenv gives null for an unset variable, so that is tested before the string_view is built.
bool absolute(const char* path) {
  return path && std::string_view(path).starts_with('/');
}

constexpr const char* kInMemory = ": the counters are kept in memory only\n";

}  // namespace

std::optional<std::filesystem::path> dataHomeFrom(const char* xdgDataHome, const char* home) {
  if (absolute(xdgDataHome)) return std::filesystem::path(xdgDataHome);
  if (absolute(home)) return std::filesystem::path(home) / ".local" / "share";
  return std::nullopt;
}

std::optional<std::filesystem::path> dataDirFor(const LaunchOptions& options,
                                                const GameDescription& game, std::ostream& errors) {
  std::filesystem::path dir;
  if (options.dataDir) {
    dir = *options.dataDir;
  } else if (const auto home = dataHomeFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))) {
    dir = *home;
    // HOME=/home/u, organisation Org and app name App give /home/u/.local/share/Org/App.
    if (!game.organisation.empty()) dir /= game.organisation;
    dir /= game.appName;
  } else {
    errors << "cannot find a folder for saved data (HOME is unset, empty or not an absolute "
              "path)"
           << kInMemory;
    return std::nullopt;
  }
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // create_directories returns false for a folder already there, so the error code decides;
  // is_directory runs only without an error, keeping the first failure's message.
  if (error || !std::filesystem::is_directory(dir, error)) {
    errors << "cannot use data folder " << dir.string() << " ("
           << (error ? error.message() : "not a folder") << ")" << kInMemory;
    return std::nullopt;
  }
  return dir;
}

}  // namespace platform::sdl
