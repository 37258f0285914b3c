/*
 * Turns audio requests into lines of text that a test can compare as strings. Loads go into one
 * list and the other calls into a second, each in call order, so the order between a load and a
 * play is not kept.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/services/audio.h"

namespace test_support {

// An Audio with no device that remembers every call, for asserting what a scene played.
class RecordingAudio : public platform::Audio {
 public:
  std::vector<std::string> loaded;
  std::vector<std::string> calls;  // "play click.mp3", "play cheers.mp3 16", "volume 16 0.2", ...

  platform::Sound load(const std::string& file) override {
    loaded.push_back(file);
    // The number is the entry's index in loaded: the first load gives 0, and loading the same file
    // again gives a new number.
    return {static_cast<int>(loaded.size()) - 1, file};
  }
  void play(const platform::Sound& sound) override { calls.push_back("play " + sound.name); }
  void play(const platform::Sound& sound, const platform::ChannelPlay& how) override {
    calls.push_back("play " + sound.name + " " + std::to_string(how.channel));
  }
  void setVolume(int channel, double volume) override {
    // std::to_string writes six decimals, so 0.2 on channel 16 is recorded as "volume 16
    // 0.200000".
    calls.push_back("volume " + std::to_string(channel) + " " + std::to_string(volume));
  }
  void fadeOut(int channel, platform::Millis d) override {
    calls.push_back("fadeout " + std::to_string(channel) + " " + std::to_string(d.count()));
  }
  void rewind(int channel) override { calls.push_back("rewind " + std::to_string(channel)); }
  void stop(int channel) override { calls.push_back("stop " + std::to_string(channel)); }
};

}  // namespace test_support
