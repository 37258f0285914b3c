// The image header reader that decides, before decoding, whether an image may be drawn, and
// what the decoder is then given or refused for its work: a JPEG's scans counted, a PNG cut
// down to the chunks that are drawn.
#include <string_view>

#include "platform/files/image_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto declared = platform::declaredImageSize(bytes);
  if (!declared) return 0;
  if (declared->format == platform::ImageFormat::jpeg) {
    platform::jpegScans(bytes);
  } else if (!platform::declaredImageSize(platform::pngWithoutAncillaryChunks(bytes))) {
    __builtin_trap();  // what is left must still be a PNG the header reader takes
  }
  return 0;
}
