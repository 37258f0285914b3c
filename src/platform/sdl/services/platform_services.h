#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/box_store.h"

namespace platform::sdl {

// Where the platforms differ in the services; each build compiles its own side of this
// header (desktop/platform_services.cpp, web/platform_services.cpp).

// The store of the boxes kept in `dataDir`.
std::unique_ptr<BoxStore> boxStoreIn(const std::filesystem::path& dataDir);

// Hands `url` to the system's browser; false, with SDL's error set, where it could not.
bool openInBrowser(const std::string& url);

}  // namespace platform::sdl
