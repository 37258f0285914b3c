#pragma once

// WebAudio: a page's sound, through the browser's Web Audio (see platform_audio.h for the
// contract). The browser decodes each file off the main thread (decodeAudioData) and mixes on
// its audio thread: a channel is a GainNode, a play an AudioBufferSourceNode through a gain of
// its own that fades it. The page's audio context is made by its first script and resumed on a
// gesture; the sounds' state lives beside it, in the page's JavaScript.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/sdl/audio/platform_audio.h"

namespace platform::sdl {

class WebAudio : public PlatformAudio {
 public:
  explicit WebAudio(std::filesystem::path assetDir, AudioOptions options = {});
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // Relative to the asset folder; only MP3 files up to kMaxSoundMillis are taken. Loading the
  // same file again returns the same sound.
  Sound load(const std::string& file) override;
  void play(const Sound& sound) override;
  void play(const Sound& sound, const ChannelPlay& how) override;
  void setVolume(int channel, double volume) override;
  void fadeOut(int channel, Millis duration) override;
  // Restarts what the channel last played, with the same loops and limit, if still playing.
  void rewind(int channel) override;
  void stop(int channel) override;

  bool loadPending() override;
  void pauseAll() override;
  void resumeAll() override;
  bool anyPlaying() const override;

 private:
  // Makes the channels if that was left for later; whether there is a device.
  bool openDevice();
  // Starts the browser's decode of the sound with `id`, if it still waits for one.
  void decode(int id);
  // The sound can be handed to the page: loaded here, decoded first if it still waited.
  bool playable(const Sound& sound);
  bool usable(int channel) const;

  std::filesystem::path assetDir_;
  int reservedChannels_ = 0;
  bool later_ = false;
  bool deviceToOpen_ = false;
  bool open_ = false;
  int sounds_ = 0;
  std::set<int> undecoded_;  // in the order loaded
  std::map<std::string, int> byFile_;
};

}  // namespace platform::sdl
