#pragma once

// SdlAudio: the desktop's sound, through SDL_mixer (see platform_audio.h for the contract).

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sdl/audio/platform_audio.h"

struct Mix_Chunk;

namespace platform::sdl {

struct MixerLibrary;

// The MP3 sound in `bytes` decoded whole for the open mixer, or null with `problem` saying why:
// any other format, or a sound longer than `maxMillis`, is refused before it is decoded.
Mix_Chunk* decodeSound(const MixerLibrary& mixer, std::string_view bytes, long maxMillis,
                       std::string& problem);

// Audio through SDL_mixer, which is loaded with the device.
class SdlAudio : public PlatformAudio {
 public:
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
  bool loadPending() override;
  bool pending() const { return deviceToOpen_ || !undecoded_.empty(); }
  void pauseAll() override;
  void resumeAll() override;

  bool isPlaying(int channel) const;
  bool anyPlaying() const override;
  // Mixer volume, 0..128; 0 for a channel that does not exist.
  int volume(int channel) const;
  // The channel the last free-channel play landed on; -1 if none did.
  int lastFreeChannel() const { return lastFreeChannel_; }

 private:
  struct LastPlay {
    int sound = -1;
    ChannelPlay how;
  };

  // Opens the device if it was left for later; whether it is open.
  bool openDevice();
  // Decodes the sound with `id`, read earlier; reports a failure, which leaves it silent.
  void decode(int id);
  bool usable(int channel) const;
  // The sound's chunk, decoded first if it still waits; null for one that cannot play.
  Mix_Chunk* chunk(const Sound& sound);
  void start(int sound, const ChannelPlay& how);
  // The channel's fade, if any, ends now (a new play, a rewind, a stop), giving the channel
  // back the level it began from.
  void dropFade(int channel);
  // The fader thread: each fade's level stepped down while the sound is not paused.
  void fade();

  // Fades are stepped here, not by the mixer, whose fade runs on the wall clock through a
  // pause: a sound paused in the background mid-fade would find its fade over on its return
  // and be cut off.
  struct Fade {
    int from = 0;        // the channel's level when it began, given back once it ends
    double millis = 0;   // how long it lasts
    double elapsed = 0;  // how much of it has passed, paused time not counted
    int start = 0;       // the level it steps down from
  };
  std::mutex fadesLock_;
  std::condition_variable fadesChanged_;
  std::map<int, Fade> fades_;  // by channel
  bool fadesPaused_ = false;
  bool fadesEnd_ = false;
  std::thread fader_;  // started with the first fade

  std::filesystem::path assetDir_;
  std::unique_ptr<const MixerLibrary> mixer_;  // from the device's opening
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
