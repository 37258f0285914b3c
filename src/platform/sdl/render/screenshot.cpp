#include "platform/sdl/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

namespace platform::sdl {

std::optional<PixelImage> readPixels(SDL_Renderer* renderer, std::ostream& errors) {
  PixelImage image;
  if (SDL_GetRendererOutputSize(renderer, &image.width, &image.height) != 0) {
    errors << "cannot read the frame: " << SDL_GetError() << '\n';
    return std::nullopt;
  }
  image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                   3);
  // RGB24: reading a window as ARGB gives an alpha of 0, a transparent picture.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(),
                           image.width * 3) != 0) {
    errors << "cannot read the frame: " << SDL_GetError() << '\n';
    return std::nullopt;
  }
  return image;
}

bool savePng(const PixelImage& image, const std::filesystem::path& file, std::ostream& errors) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    errors << "cannot make the folder for " << file.string() << ": " << error.message() << '\n';
    return false;
  }
  // The surface only borrows the pixels; IMG_SavePNG does not write into them.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgb.data()), image.width,
                                         image.height, 24, image.width * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    errors << "cannot write " << file.string() << ": " << SDL_GetError() << '\n';
    return false;
  }
  const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (!saved) errors << "cannot write " << file.string() << ": " << IMG_GetError() << '\n';
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace platform::sdl
