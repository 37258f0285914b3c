#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace platform::sdl {

// What is read of an image file: a regular file up to this size, at most this many pixels a
// side and in all (a 64 MiB image; decoding a progressive JPEG holds up to twice that again),
// all checked from its header before the decoder allocates.
inline constexpr std::size_t kMaxImageBytes = 32 << 20;
inline constexpr int kMaxImageSide = 8192;
inline constexpr long kMaxImagePixels = 4096L * 4096L;

struct DecodedImage {
  SDL_Surface* surface = nullptr;  // null when the file could not be decoded; the caller's
  std::string error;
};

// A PNG or JPEG image, by its signature whatever its name; any other format is refused, as
// is one whose header declares more than the caps above or that decodes to another size.
DecodedImage decodeImage(std::string_view bytes);
// The same, of a file read within kMaxImageBytes.
DecodedImage decodeImageFile(const std::filesystem::path& path);

}  // namespace platform::sdl
