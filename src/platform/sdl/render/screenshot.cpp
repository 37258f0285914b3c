#include "platform/sdl/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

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

// Writes the bytes to a regular file (made if missing); what went wrong, or nothing. A FIFO is
// opened without waiting for a reader, and refused with a device. A file cut short (a full
// disk) is removed rather than left to pass for a picture.
std::string writeWhole(const std::filesystem::path& file, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return "not a regular file";
  }
  std::string problem;
  if (::ftruncate(fd, 0) != 0) problem = std::strerror(errno);
  std::size_t done = 0;
  while (problem.empty() && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      problem = n < 0 ? std::strerror(errno) : "nothing written";
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
  if (!problem.empty()) ::unlink(file.c_str());
  return problem;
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
  if (const std::string problem = writeWhole(file, png); !problem.empty()) {
    errors << "cannot write " << file.string() << ": " << problem << '\n';
    return false;
  }
  return true;
}

}  // namespace platform::sdl
