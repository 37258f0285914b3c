#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/audio.h"

struct Mix_Chunk;

namespace platform::sdl {

struct AudioOptions {
  // Channels 0..reservedChannels-1 are kept for numbered plays; the rest are the free pool.
  int reservedChannels = 0;
  // False: no device is opened, as if there were none (a run nobody listens to).
  bool openDevice = true;
};

// Audio through SDL_mixer. Without a device the game is silent rather than broken: every
// call becomes a no-op and load() hands out invalid sounds.
class SdlAudio : public Audio {
 public:
  // Mixer channels, numbered and free together.
  static constexpr int kChannels = 32;
  // The game's sounds are tens of kilobytes; a file over this is refused as missing.
  static constexpr std::size_t kMaxSoundBytes = 16 << 20;

  explicit SdlAudio(std::filesystem::path assetDir, AudioOptions options = {});
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Relative to the asset folder. Loading the same file again returns the same sound.
  Sound load(const std::string& file) override;
  void play(const Sound& sound) override;
  void play(const Sound& sound, const ChannelPlay& how) override;
  void setVolume(int channel, double volume) override;
  void fadeOut(int channel, Millis duration) override;
  // Restarts what the channel last played, with the same loops and limit, if still playing.
  void rewind(int channel) override;
  void stop(int channel) override;

  bool hasDevice() const { return open_; }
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

  bool usable(int channel) const;
  Mix_Chunk* chunk(const Sound& sound) const;
  void start(int sound, const ChannelPlay& how);

  std::filesystem::path assetDir_;
  bool subsystem_ = false;
  bool open_ = false;
  std::vector<Mix_Chunk*> chunks_;
  std::map<std::string, int> byFile_;
  std::vector<std::optional<LastPlay>> lastPlay_;
  int lastFreeChannel_ = -1;
};

}  // namespace platform::sdl
