#pragma once

#include <optional>
#include <string_view>

namespace platform {

struct ImageSize {
  long width = 0;
  long height = 0;
};

// The pixel size a PNG or JPEG file declares, read from its header alone, so that an image too
// large to draw can be refused before it is decoded. Nothing for any other or a broken header.
std::optional<ImageSize> declaredImageSize(std::string_view bytes);

}  // namespace platform
