/*
 * Loads a sound through the bounded reader and, when asked, has its MP3 frames measured before
 * accepting it.
 */
#include "platform/files/sound_file.h"

#include <utility>

#include "platform/files/bounded_read.h"
#include "platform/files/mp3_length.h"

namespace platform {

std::optional<std::string> soundRefusal(std::string_view bytes, long maxMillis) {
  const auto length = mp3Length(bytes);
  if (!length) return "not an MP3 file, or a damaged one";
  // A sound of exactly maxMillis passes; with 8000, one of 8001 is refused.
  if (length->millis > maxMillis) {
    return std::to_string(length->millis) + " ms long, more than the " + std::to_string(maxMillis) +
           " ms a sound may last";
  }
  return std::nullopt;
}

SoundFile readSoundFile(const std::filesystem::path& path, bool checkLength) {
  BoundedRead read = readBoundedFile(path, kMaxSoundBytes);
  if (read.problem != ReadProblem::none) return {{}, describe(read.problem, kMaxSoundBytes)};
  SoundFile file{std::move(read.bytes), std::nullopt};
  // A refusal here leaves the bytes in place, so callers must look at problem.
  if (checkLength) file.problem = soundRefusal(file.bytes, kMaxSoundMillis);
  return file;
}

}  // namespace platform
