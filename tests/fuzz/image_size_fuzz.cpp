// The image header reader that decides, before decoding, whether an image may be drawn.
#include <string_view>

#include "platform/files/image_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::declaredImageSize(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
