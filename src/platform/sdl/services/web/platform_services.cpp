#include "platform/sdl/services/platform_services.h"

#include "platform/sdl/services/web/idb_box_store.h"

namespace platform::sdl {

// The folder lives on IndexedDB.
std::unique_ptr<BoxStore> boxStoreIn(const std::filesystem::path& dataDir) {
  return std::make_unique<IdbBoxStore>(dataDir);
}

}  // namespace platform::sdl
