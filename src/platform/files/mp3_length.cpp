/*
 * Measures an MP3 by hopping from frame header to frame header without decoding. mp3Length first
 * narrows the range by the tags at either end, then requires frames to fill it exactly. frameAt
 * supplies each frame's byte length, which is the step to the next header, and its sample count,
 * which adds up to the duration.
 */
#include "platform/files/mp3_length.h"

#include <array>
#include <cstddef>

namespace platform {
namespace {

unsigned byteAt(std::string_view b, std::size_t i) {
  return static_cast<unsigned char>(b[i]);
}

// kbit/s by index 1..14, layer III.
constexpr std::array<int, 15> kMpeg1Rates{0,   32,  40,  48,  56,  64,  80, 96,
                                          112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> kMpeg2Rates{0,  8,  16, 24,  32,  40,  48, 56,
                                          64, 80, 96, 112, 128, 144, 160};
// Hz by index, for MPEG 1, 2 and 2.5.
constexpr std::array<int, 3> kMpeg1Hz{44100, 48000, 32000};

struct Frame {
  std::size_t bytes = 0;
  int samples = 0;
  int hz = 0;
};

std::optional<Frame> frameAt(std::string_view b, std::size_t at) {
  if (at + 4 > b.size() || byteAt(b, at) != 0xFF || (byteAt(b, at + 1) & 0xE0) != 0xE0) {
    return std::nullopt;
  }
  const unsigned version = (byteAt(b, at + 1) >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
  const unsigned layer = (byteAt(b, at + 1) >> 1) & 3;    // 1: layer III
  const unsigned rate = byteAt(b, at + 2) >> 4;
  const unsigned hzIndex = (byteAt(b, at + 2) >> 2) & 3;
  const unsigned padding = (byteAt(b, at + 2) >> 1) & 1;
  // Free-format bit rates (index 0) have no length a header states.
  if (version == 1 || layer != 1 || rate == 0 || rate == 15 || hzIndex == 3) return std::nullopt;
  const bool mpeg1 = version == 3;
  // Rates 0 and 15 are refused above, so the index stays within the 15 entries.
  const int kbits = (mpeg1 ? kMpeg1Rates : kMpeg2Rates)[rate];
  // Index 0 gives 44100 Hz for MPEG 1, 22050 for MPEG 2 and 11025 for MPEG 2.5.
  const int hz = kMpeg1Hz[hzIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  const int samples = mpeg1 ? 1152 : 576;
  // 128 kbit/s at 44100 Hz gives 144 * 128 * 1000 / 44100 = 417 bytes, or 418 with padding.
  const auto bytes = static_cast<std::size_t>(samples / 8 * kbits * 1000 / hz) + padding;
  return Frame{bytes, samples, hz};
}

// The bytes an ID3v2 tag at the start takes, 0 without one; nothing for a broken tag.
std::optional<std::size_t> id3v2Bytes(std::string_view b) {
  if (b.substr(0, 3) != "ID3") return 0;
  if (b.size() < 10) return std::nullopt;
  std::size_t size = 0;
  for (std::size_t i = 6; i < 10; ++i) {
    if (byteAt(b, i) & 0x80) return std::nullopt;  // sizes are seven bits a byte
    // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257.
    size = size * 128 + byteAt(b, i);
  }
  const bool footer = byteAt(b, 5) & 0x10;
  return 10 + size + (footer ? 10 : 0);
}

}  // namespace

std::optional<Mp3Length> mp3Length(std::string_view bytes) {
  const auto tag = id3v2Bytes(bytes);
  if (!tag || *tag > bytes.size()) return std::nullopt;
  std::size_t end = bytes.size();
  // The tag is known to fit in the file, so this subtraction cannot wrap.
  if (end - *tag >= 128 && bytes.substr(end - 128, 3) == "TAG") end -= 128;
  long frames = 0, samples = 0;
  int hz = 0;
  for (std::size_t at = *tag; at < end;) {
    const auto frame = frameAt(bytes, at);
    // A last frame running past the end is refused, not counted in part.
    if (!frame || frame->bytes > end - at || (hz != 0 && frame->hz != hz)) return std::nullopt;
    hz = frame->hz;
    ++frames;
    samples += frame->samples;
    at += frame->bytes;
  }
  if (frames == 0) return std::nullopt;
  // One frame of 1152 samples at 44100 Hz lasts 26.1 ms and is reported as 27.
  return Mp3Length{frames, (samples * 1000 + hz - 1) / hz};
}

}  // namespace platform
