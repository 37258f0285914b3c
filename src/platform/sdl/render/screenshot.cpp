#include "platform/sdl/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <system_error>

#include "platform/files/regular_file_write.h"

namespace platform::sdl {
namespace {

// An SDL writer that appends to a string: the PNG is made in memory, so that writing it to the
// file is one step whose every failure is seen (a stdio writer's last flush is not checked).
SDL_RWops* intoString(std::string& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->hidden.unknown.data1 = &bytes;
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto* out = static_cast<std::string*>(self->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->close = [](SDL_RWops* self) {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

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
  // The surface only borrows the pixels; the encoder does not write into them.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgb.data()), image.width,
                                         image.height, 24, image.width * 3, SDL_PIXELFORMAT_RGB24);
  std::string png;
  SDL_RWops* out = surface ? intoString(png) : nullptr;
  const bool encoded = out && IMG_SavePNG_RW(surface, out, /*freedst=*/1) == 0;
  if (surface) SDL_FreeSurface(surface);
  if (!encoded) {
    errors << "cannot write " << file.string() << ": " << IMG_GetError() << '\n';
    return false;
  }
  if (const std::string problem = writeRegularFile(file, png, WriteMode::replace);
      !problem.empty()) {
    errors << "cannot write " << file.string() << ": " << problem << '\n';
    return false;
  }
  return true;
}

}  // namespace platform::sdl
