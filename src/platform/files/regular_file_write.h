#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

enum class WriteMode { replace, append };

// Writes `bytes` to a regular file, made if missing: what went wrong, or an empty string. It is
// opened without blocking, so a FIFO nobody reads is refused at once, as is a device. A
// replacing write cut short (a full disk) removes the file rather than leave it to pass for a
// whole one; an appending one keeps what the file held before it.
std::string writeRegularFile(const std::filesystem::path& file, std::string_view bytes,
                             WriteMode mode);

}  // namespace platform
