#include "platform/sdl/services/data_dir.h"

#include <SDL.h>

#include <system_error>

namespace platform::sdl {

std::optional<std::filesystem::path> dataDirFor(const LaunchOptions& options,
                                                const GameDescription& game, std::ostream& errors) {
  if (options.dataDir) {
    const std::filesystem::path dir(*options.dataDir);
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir, error)) {
      errors << "cannot use data folder " << dir.string() << ": "
             << (error ? error.message() : "not a folder") << '\n';
      return std::nullopt;
    }
    return dir;
  }
  char* pref = SDL_GetPrefPath(game.organisation.c_str(), game.appName.c_str());
  if (!pref) {
    errors << "cannot find a folder for saved data: " << SDL_GetError() << '\n';
    return std::nullopt;
  }
  std::filesystem::path dir(pref);
  SDL_free(pref);
  return dir;
}

}  // namespace platform::sdl
