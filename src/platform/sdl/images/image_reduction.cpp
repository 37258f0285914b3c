/*
 * Scales a decoded surface down to the size it will be drawn at. reducedFor gets that size from
 * coverOf when the target is to be covered, picks a pixel format by opaqueImage and stretches into
 * a new surface. On null the caller still owns a usable image, though it may by then be the
 * converted copy.
 */
#include "platform/sdl/images/image_reduction.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform::sdl {

PixelSize coverOf(PixelSize file, PixelSize pixels) {
  // An 800 x 600 file over 400 x 200 pixels scales by 0.5, the larger ratio, to 400 x 300; both
  // sides of the file must be above zero.
  const double scale = std::max(static_cast<double>(pixels.width) / file.width,
                                static_cast<double>(pixels.height) / file.height);
  return {static_cast<int>(std::ceil(file.width * scale)),
          static_cast<int>(std::ceil(file.height * scale))};
}

bool opaqueImage(const SDL_Surface* image) {
  // Palette colours can be transparent without the format saying so, so such images count as not
  // opaque.
  return !SDL_ISPIXELFORMAT_ALPHA(image->format->format) && image->format->palette == nullptr;
}

SDL_Surface* reducedFor(SDL_Surface*& image, ImageTarget target) {
  PixelSize pixels = target.pixels;
  if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
  if (target.cover) pixels = coverOf({image->w, image->h}, pixels);
  // For a target 400 wide, an image 439 wide is left alone and one 440 wide may be reduced.
  if (image->w * 10 < pixels.width * 11 || image->h * 10 < pixels.height * 11) return nullptr;
  const Uint32 format = opaqueImage(image) ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_Surface* reduced = SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, format);
  if (!reduced) return nullptr;
  if (image->format->format != format) {
    // The stretch wants both in one format; the file's own pixels go at once, to keep the
    // peak down.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(image, format, 0);
    if (!converted) {
      SDL_FreeSurface(reduced);
      return nullptr;
    }
    SDL_FreeSurface(image);
    image = converted;
  }
  if (SDL_SoftStretchLinear(image, nullptr, reduced, nullptr) == 0) return reduced;
  SDL_FreeSurface(reduced);
  return nullptr;
}

}  // namespace platform::sdl
