/*
 * Decides from an image's declared size and its bytes whether it may be decoded, giving the reason
 * for a refusal.
 */
#include "platform/files/image_caps.h"

namespace platform {

std::optional<std::string> imageRefusal(std::string_view bytes, const ImageSize& declared) {
  const long width = declared.width, height = declared.height;
  if (width <= 0 || height <= 0) return "an image of no pixels";
  // The side tests run first, so the product is at most 8192 x 8192 and cannot overflow.
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
           std::to_string(kMaxImageSide) + " a side or " + std::to_string(kMaxImagePixels) +
           " in all that can be drawn";
  }
  if (declared.format == ImageFormat::png) return std::nullopt;
  const long scans = jpegScans(bytes);
  // A 4096 x 4096 image passes with 64 scans and is refused with 65.
  if (static_cast<long long>(scans) * width * height > kMaxJpegScanWork) {
    return std::to_string(scans) + " scans of " + std::to_string(width) + " x " +
           std::to_string(height) + " pixels, more decoding than the " +
           std::to_string(kMaxJpegScanWork) + " pixels times scans allowed";
  }
  return std::nullopt;
}

}  // namespace platform
