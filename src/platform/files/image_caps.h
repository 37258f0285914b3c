#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/image_size.h"

namespace platform {

// What is read of an image file: a regular file up to this size, at most this many pixels a
// side and in all (a 64 MiB image; decoding a progressive JPEG holds up to twice that again),
// all checked from its header before the decoder allocates. The game's decoder and a game
// folder's check hold pictures to the same caps.
inline constexpr std::size_t kMaxImageBytes = 32 << 20;
inline constexpr int kMaxImageSide = 8192;
inline constexpr long kMaxImagePixels = 4096L * 4096L;
// A progressive JPEG's decoding work, in pixels times scans: the largest image with the scans
// an encoder gives (about ten) is far inside; 20,000 scans of a large image would take minutes.
inline constexpr long long kMaxJpegScanWork = 64LL * kMaxImagePixels;

// Why an image of this header is not decoded: no pixels, more than the caps above, or a JPEG
// of more scan work; none when it may be.
std::optional<std::string> imageRefusal(std::string_view bytes, const ImageSize& declared);

}  // namespace platform
