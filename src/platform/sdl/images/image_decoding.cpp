#include "platform/sdl/images/image_decoding.h"

#include <SDL_image.h>

#include "platform/files/bounded_read.h"
#include "platform/files/image_size.h"

namespace platform::sdl {

namespace {

std::string tooLarge(long width, long height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
         std::to_string(kMaxImageSide) + " a side or " + std::to_string(kMaxImagePixels) +
         " in all that can be drawn";
}

}  // namespace

DecodedImage decodeImage(std::string_view bytes) {
  const auto declared = declaredImageSize(bytes);
  if (!declared) return {nullptr, "not a PNG or JPEG image, or its header is damaged"};
  const long width = declared->width, height = declared->height;
  if (width <= 0 || height <= 0) return {nullptr, "an image of no pixels"};
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
    return {nullptr, tooLarge(width, height)};
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source) return {nullptr, SDL_GetError()};
  // The format's own decoder, so that no other is ever tried on the bytes.
  SDL_Surface* surface =
      declared->format == ImageFormat::png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
  SDL_RWclose(source);
  // SDL keeps its error per thread, so it is read on the thread that failed.
  if (!surface) return {nullptr, IMG_GetError()};
  if (surface->w != width || surface->h != height) {
    DecodedImage refused{nullptr, "decoded as " + std::to_string(surface->w) + " x " +
                                      std::to_string(surface->h) + " pixels, not the " +
                                      std::to_string(width) + " x " + std::to_string(height) +
                                      " its header declares"};
    SDL_FreeSurface(surface);
    return refused;
  }
  return {surface, {}};
}

DecodedImage decodeImageFile(const std::filesystem::path& path) {
  const BoundedRead read = readBoundedFile(path, kMaxImageBytes);
  if (read.problem != ReadProblem::none) return {nullptr, describe(read.problem)};
  return decodeImage(read.bytes);
}

}  // namespace platform::sdl
