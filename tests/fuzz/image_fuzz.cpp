// Image files through the real decoders, behind the checks that choose the decoder by signature
// and refuse, from the header, an image too large to hold decoded.
#include <SDL.h>

#include <string_view>

#include "platform/sdl/images/image_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::sdl::DecodedImage decoded =
      platform::sdl::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size));
  if (decoded.surface) SDL_FreeSurface(decoded.surface);
  return 0;
}
