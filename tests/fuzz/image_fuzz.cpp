// Image files through the real decoders, behind the checks that choose the decoder by signature
// and refuse, from the header, an image too large to hold decoded or too much work to decode,
// under the budget that decodes side by side share.
#include <SDL.h>

#include <string_view>

#include "platform/sdl/images/image_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::sdl::DecodeBudget budget;  // one for the run, as the game's decoder keeps
  const platform::sdl::DecodedImage decoded = platform::sdl::decodeImage(
      std::string_view(reinterpret_cast<const char*>(data), size), &budget);
  if (decoded.surface) SDL_FreeSurface(decoded.surface);
  budget.release(decoded.held);  // taken
  return 0;
}
