#pragma once

#include <filesystem>
#include <string>

namespace platform {

// "photo.jpg" -> "photo@2x.jpg": the double-resolution file of an image, as the renderer asks
// for it and as a game folder's check looks for it.
inline std::string hiResName(const std::string& file) {
  const std::filesystem::path path(file);
  const std::filesystem::path name = path.stem().string() + "@2x" + path.extension().string();
  return (path.parent_path() / name).generic_string();
}

}  // namespace platform
