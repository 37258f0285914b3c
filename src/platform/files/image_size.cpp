#include "platform/files/image_size.h"

namespace platform {
namespace {

unsigned byteAt(std::string_view b, std::size_t i) {
  return static_cast<unsigned char>(b[i]);
}

long bigEndian(std::string_view b, std::size_t at, int bytes) {
  long value = 0;
  for (int i = 0; i < bytes; ++i) value = value * 256 + byteAt(b, at + static_cast<std::size_t>(i));
  return value;
}

// The signature, then IHDR, which holds the size; every chunk after it must lie whole within
// the file up to IEND, since the decoder, given fewer bytes than a chunk claims, is left with
// stale ones and can read the same chunk header for ever.
std::optional<ImageSize> pngSize(std::string_view b) {
  if (b.size() < 24 || b.substr(0, 8) != "\x89PNG\r\n\x1a\n" || bigEndian(b, 8, 4) != 13 ||
      b.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  for (std::size_t at = 8; at + 12 <= b.size();) {
    const auto length = static_cast<std::size_t>(bigEndian(b, at, 4));
    if (length > b.size() - at - 12) return std::nullopt;  // length, type, data and CRC
    if (b.substr(at + 4, 4) == "IEND") {
      return ImageSize{bigEndian(b, 16, 4), bigEndian(b, 20, 4), ImageFormat::png};
    }
    at += 12 + length;
  }
  return std::nullopt;
}

// Walks the segments to the first scan. A decoder skips bytes that are not a marker and takes
// the first frame header it meets; refusing both, and a second frame header, leaves it only
// the size read here.
std::optional<ImageSize> jpegSize(std::string_view b) {
  if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return std::nullopt;
  std::optional<ImageSize> frame;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (byteAt(b, at) != 0xFF) return std::nullopt;
    const unsigned marker = byteAt(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
      at += 2;
      continue;
    }
    // A stuffed zero, a second start or an end before any scan: not a header.
    if (marker == 0x00 || marker == 0xD8 || marker == 0xD9) return std::nullopt;
    const auto length = static_cast<std::size_t>(bigEndian(b, at + 2, 2));
    if (length < 2) return std::nullopt;
    if (marker == 0xDA) return frame;  // the first scan: every header is read
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (frame || length < 8 || at + 10 > b.size()) return std::nullopt;
      // Grey, colour or CMYK: what the decoder allocates for grows with the components.
      const unsigned components = byteAt(b, at + 9);
      if ((components != 1 && components != 3 && components != 4) || length != 8 + 3 * components) {
        return std::nullopt;
      }
      // SOF2, SOF6, SOF10 and SOF14 are progressive.
      const bool progressive = (marker & 0x03) == 0x02;
      frame = ImageSize{bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2), ImageFormat::jpeg,
                        static_cast<int>(components), progressive};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageSize> declaredImageSize(std::string_view bytes) {
  if (auto png = pngSize(bytes)) return png;
  return jpegSize(bytes);
}

long jpegScans(std::string_view b) {
  long scans = 0;
  for (std::size_t at = 0; at + 1 < b.size(); ++at) {
    if (byteAt(b, at) == 0xFF && byteAt(b, at + 1) == 0xDA) ++scans;
  }
  return scans;
}

bool jpegEnds(std::string_view b) {
  // In coded data a marker byte is followed only by a stuffed zero or a restart marker, so the
  // first end marker after the first scan's is the file's (a segment's payload that happens to
  // hold one only errs towards taking a file as whole).
  const auto scan = b.find("\xff\xda");
  return scan != std::string_view::npos && b.find("\xff\xd9", scan + 2) != std::string_view::npos;
}

std::string pngWithoutAncillaryChunks(std::string_view b) {
  std::string kept(b.substr(0, 8));
  for (std::size_t at = 8; at + 12 <= b.size();) {
    const auto length = static_cast<std::size_t>(bigEndian(b, at, 4));
    if (length > b.size() - at - 12) break;
    const std::string_view type = b.substr(at + 4, 4);
    // Bit 5 of the first letter: lower case for an ancillary chunk.
    const bool critical = (byteAt(type, 0) & 0x20) == 0;
    if (critical || type == "tRNS") kept.append(b.substr(at, 12 + length));
    if (type == "IEND") break;
    at += 12 + length;
  }
  return kept;
}

}  // namespace platform
