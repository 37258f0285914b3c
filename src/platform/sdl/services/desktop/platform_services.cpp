#include "platform/sdl/services/platform_services.h"

#include <SDL.h>

#include "platform/desktop/file_box_store.h"

namespace platform::sdl {

// A box is a file in the data folder, each save made atomically.
std::unique_ptr<BoxStore> boxStoreIn(const std::filesystem::path& dataDir) {
  return std::make_unique<FileBoxStore>(dataDir);
}

// SDL hands the URL to the system's opener as a single argument, never to a shell.
bool openInBrowser(const std::string& url) {
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace platform::sdl
