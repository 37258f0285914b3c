#pragma once

// audio/: the sound.
//   Asked: by the game, through the engine's Audio service: load, play, fade and stop
//   sounds by channel; by the loops, to pause and resume everything and to do the decodes
//   left for after the first frame.
//   Owns: the sound device and every decoded sound. On the desktop SdlAudio (desktop/,
//   through SDL_mixer, loaded with the device); in a page WebAudio (web/), the browser's own
//   decoder and mixer.
//   Thread: called on the main thread; the mixing happens on the platform's own, and on the
//   desktop a thread of the sound's own steps the fades, so that they stand still in a pause.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/sound_file.h"
#include "platform/services/audio.h"

namespace platform::sdl {

struct AudioOptions {
  // Channels 0..reservedChannels-1 are kept for numbered plays; the rest are the free pool.
  int reservedChannels = 0;
  // False: no device is opened, as if there were none (a run nobody listens to).
  bool openDevice = true;
  // True: the device is opened and the sounds decoded later, one piece at a time through
  // loadPending() (a page, whose start-up must not hold the browser that long), or at once
  // when a call needs them.
  bool openLater = false;
};

// The platform's sound. Without a device the game is silent rather than broken: every call
// becomes a no-op and load() hands out invalid sounds. Opened later, load() reads and checks
// the file at once and hands back its sound, decoded later; a sound played before then is
// decoded there and then, so no play is lost.
class PlatformAudio : public Audio {
 public:
  // Channels, numbered and free together.
  static constexpr int kChannels = 32;
  static constexpr std::size_t kMaxSoundBytes = platform::kMaxSoundBytes;
  static constexpr long kMaxSoundMillis = platform::kMaxSoundMillis;

  // One piece of the work left for later, in order: opening the device, then decoding one
  // sound, in the order they were loaded. False once nothing is left.
  virtual bool loadPending() = 0;
  // For the app going to the background and coming back.
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
  // Some channel is playing (or paused mid-sound).
  virtual bool anyPlaying() const = 0;
};

// This platform's sound, for the files under `assetDir`.
std::unique_ptr<PlatformAudio> makePlatformAudio(std::filesystem::path assetDir,
                                                 AudioOptions options);

// Reports why `file` cannot be loaded; the invalid sound that stands for it.
Sound refusedSound(const std::filesystem::path& assetDir, const std::string& file,
                   const std::string& why);

}  // namespace platform::sdl
