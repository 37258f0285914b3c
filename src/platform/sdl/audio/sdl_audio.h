#pragma once

// audio/: the sound, through SDL_mixer.
//   Asked: by the game, through the engine's Audio service: load, play, fade and stop
//   sounds by channel; by the loops, to pause and resume everything.
//   Owns: the sound device and every decoded sound. web/no_iconv.cpp keeps the C library's
//   character sets out of the page.
//   Thread: called on the main thread; SDL_mixer mixes on its own.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/audio.h"

struct Mix_Chunk;

namespace platform::sdl {

// The MP3 sound in `bytes` decoded whole for the open mixer, or null with `problem` saying why:
// any other format, or a sound longer than `maxMillis`, is refused before it is decoded.
Mix_Chunk* decodeSound(std::string_view bytes, long maxMillis, std::string& problem);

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

// Audio through SDL_mixer. Without a device the game is silent rather than broken: every
// call becomes a no-op and load() hands out invalid sounds. Opened later, load() reads and
// checks the file at once and hands back its sound, decoded later; a sound played before then
// is decoded there and then, so no play is lost.
class SdlAudio : public Audio {
 public:
  // Mixer channels, numbered and free together.
  static constexpr int kChannels = 32;
  // The game's sounds are tens of kilobytes; a file over this is refused as missing.
  static constexpr std::size_t kMaxSoundBytes = 16 << 20;
  // Sounds are short effects (the longest about four seconds), each decoded whole into memory
  // (about 176 KB a second); a longer one is refused as missing before it is decoded.
  static constexpr long kMaxSoundMillis = 8000;

  explicit SdlAudio(std::filesystem::path assetDir, AudioOptions options = {});
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Relative to the asset folder; only MP3 files are decoded. Loading the same file again
  // returns the same sound.
  Sound load(const std::string& file) override;
  void play(const Sound& sound) override;
  void play(const Sound& sound, const ChannelPlay& how) override;
  void setVolume(int channel, double volume) override;
  void fadeOut(int channel, Millis duration) override;
  // Restarts what the channel last played, with the same loops and limit, if still playing.
  void rewind(int channel) override;
  void stop(int channel) override;

  // The device is open (opened later: only once it has been).
  bool hasDevice() const { return open_; }
  // One piece of the work left for later, in order: opening the device, then decoding one
  // sound, in the order they were loaded. False once nothing is left.
  bool loadPending();
  bool pending() const { return deviceToOpen_ || !undecoded_.empty(); }
  // For the app going to the background and coming back.
  void pauseAll();
  void resumeAll();

  bool isPlaying(int channel) const;
  // Some channel is playing (or paused mid-sound).
  bool anyPlaying() const;
  // Mixer volume, 0..128; 0 for a channel that does not exist.
  int volume(int channel) const;
  // The channel the last free-channel play landed on; -1 if none did.
  int lastFreeChannel() const { return lastFreeChannel_; }

 private:
  struct LastPlay {
    int sound = -1;
    ChannelPlay how;
  };

  // Reports why `file` cannot be loaded; the invalid sound that stands for it.
  Sound refused(const std::string& file, const std::string& why) const;
  // Opens the device if it was left for later; whether it is open.
  bool openDevice();
  // Decodes the sound with `id`, read earlier; reports a failure, which leaves it silent.
  void decode(int id);
  bool usable(int channel) const;
  // The sound's chunk, decoded first if it still waits; null for one that cannot play.
  Mix_Chunk* chunk(const Sound& sound);
  void start(int sound, const ChannelPlay& how);

  std::filesystem::path assetDir_;
  int reservedChannels_ = 0;
  bool later_ = false;         // sounds decode later
  bool deviceToOpen_ = false;  // asked for and not opened yet
  bool subsystem_ = false;
  bool open_ = false;
  std::vector<Mix_Chunk*> chunks_;  // null while a sound waits for its decode
  struct Undecoded {
    std::string file;
    std::string bytes;
  };
  std::map<int, Undecoded> undecoded_;  // by sound, until decoded
  std::map<std::string, int> byFile_;
  std::vector<std::optional<LastPlay>> lastPlay_;
  int lastFreeChannel_ = -1;
};

}  // namespace platform::sdl
