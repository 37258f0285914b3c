#include "platform/sdl/services/platform_services.h"

#include "platform/desktop/file_box_store.h"

namespace platform::sdl {

// A box is a file in the data folder, each save made atomically.
std::unique_ptr<BoxStore> boxStoreIn(const std::filesystem::path& dataDir) {
  return std::make_unique<FileBoxStore>(dataDir);
}

}  // namespace platform::sdl
