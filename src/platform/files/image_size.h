#pragma once

#include <optional>
#include <string_view>

namespace platform {

enum class ImageFormat { png, jpeg };

struct ImageSize {
  long width = 0;
  long height = 0;
  ImageFormat format = ImageFormat::png;
};

// The format (by signature, whatever the file's name) and pixel size of a PNG or JPEG file,
// read from its header alone, so that an image too large to draw is refused before its
// decoder allocates anything. The file must be one that leaves a decoder no other size to find
// and nothing to read past its end: a PNG's IHDR first and every chunk whole up to IEND, and a
// JPEG's segments one after another from its start to its first scan, with no stray bytes
// between them and a single frame header, of one, three or four components. Nothing for any
// other file or a broken one.
std::optional<ImageSize> declaredImageSize(std::string_view bytes);

}  // namespace platform
