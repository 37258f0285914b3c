#include "platform/sdl/services/platform_services.h"

#include <emscripten.h>

#include "platform/sdl/services/web/idb_box_store.h"

// clang-format off
EM_JS(void, page_open_url, (const char* url), { Module.openUrl(UTF8ToString(url)); });
// clang-format on

namespace platform::sdl {

// The folder lives on IndexedDB.
std::unique_ptr<BoxStore> boxStoreIn(const std::filesystem::path& dataDir) {
  return std::make_unique<IdbBoxStore>(dataDir);
}

// A new tab, opened by the page in a gesture's wake (web/pre.js): a touch's press is none.
bool openInBrowser(const std::string& url) {
  page_open_url(url.c_str());
  return true;
}

}  // namespace platform::sdl
