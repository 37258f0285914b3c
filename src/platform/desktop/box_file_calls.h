#pragma once

#include <sys/file.h>

#include <filesystem>
#include <functional>

#include "platform/files/bounded_read.h"

namespace platform {

// The box store's calls that can fail on a sound box: a disk's read error, a player without
// read rights, a file system without locks. Tests put failing ones in their place.
struct BoxFileCalls {
  std::function<BoundedRead(const std::filesystem::path&, std::size_t)> read = readBoundedFile;
  std::function<int(int fd, int operation)> lock = ::flock;
};

}  // namespace platform
