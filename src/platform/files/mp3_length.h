#pragma once

#include <optional>
#include <string_view>

namespace platform {

struct Mp3Length {
  long frames = 0;
  long millis = 0;  // rounded up
};

// The length of an MP3 file (MPEG audio layer III, any of its versions), from its frame
// headers alone, so that a sound too long to hold decoded is refused before it is decoded.
// The file must be frames one after another from its start (after an ID3v2 tag, if any) to
// its end (before an ID3v1 tag, if any), all at one sample rate, leaving a decoder no stray
// bytes in which to find frames of its own. Nothing for any other or a broken file.
std::optional<Mp3Length> mp3Length(std::string_view bytes);

}  // namespace platform
