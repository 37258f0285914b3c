#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The game's sounds are tens of kilobytes; a file over this is refused as missing.
inline constexpr std::size_t kMaxSoundBytes = 16 << 20;
// Sounds are short effects (the longest about four seconds), each decoded whole into memory
// (about 176 KB a second); a longer one is refused as missing before it is decoded.
inline constexpr long kMaxSoundMillis = 8000;

// Why `bytes` cannot be a sound: any format but MP3, or one too long to hold decoded.
std::optional<std::string> soundRefusal(std::string_view bytes, long maxMillis);

// A sound file read whole and checked, or why it cannot be a sound: only a regular file up to
// the cap, never a device or a FIFO. The game's sound and a game folder's check read sounds
// alike.
struct SoundFile {
  std::string bytes;
  std::optional<std::string> problem;
};
// `checkLength` false leaves the format and length to the decoder.
SoundFile readSoundFile(const std::filesystem::path& path, bool checkLength);

}  // namespace platform
