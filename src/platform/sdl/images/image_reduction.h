#pragma once

#include "platform/services/system_services.h"

struct SDL_Surface;

namespace platform::sdl {

// What a file is drawn over, with linear sampling: `pixels` on the screen, or with `cover` the
// whole of it scaled uniformly to cover them.
struct ImageTarget {
  PixelSize pixels;
  bool cover = false;

  bool operator==(const ImageTarget& other) const {
    return pixels.width == other.pixels.width && pixels.height == other.pixels.height &&
           cover == other.cover;
  }
};

// `file` scaled uniformly, by the least factor at which it covers `pixels`.
PixelSize coverOf(PixelSize file, PixelSize pixels);

// The image has no transparent pixels: drawn fully opaque it needs no blending.
bool opaqueImage(const SDL_Surface* image);

// `image` scaled down to what `target` covers (bilinear, as the renderer would sample it), or
// null when it is not at least a tenth larger than that both ways. `image` may be replaced on
// the way by its copy in the stretch's pixel format. An opaque image keeps no alpha channel:
// drawn faded, a software renderer then blends it by one opacity rather than pixel by pixel.
// Only the surfaces passed are touched, so any thread may reduce its own.
SDL_Surface* reducedFor(SDL_Surface*& image, ImageTarget target);

}  // namespace platform::sdl
