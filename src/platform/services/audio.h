#pragma once

#include <optional>
#include <string>

#include "platform/time/clock.h"

namespace platform {

// A loaded sound; `id` is the backend's handle, `name` the file it came from.
struct Sound {
  int id = -1;
  std::string name;
  bool valid() const { return id >= 0; }
};

struct ChannelPlay {
  int channel = 1;
  int loops = 0;                // extra repetitions after the first
  std::optional<Millis> limit;  // stop after this long
};

// Sound output. A backend without a device plays nothing and fails nothing.
class Audio {
 public:
  virtual ~Audio() = default;
  // Loads the whole file into memory; an invalid Sound when it cannot.
  virtual Sound load(const std::string& file) = 0;
  // On any free channel (never one the game addresses by number).
  virtual void play(const Sound& sound) = 0;
  virtual void play(const Sound& sound, const ChannelPlay& how) = 0;
  virtual void setVolume(int channel, double volume) = 0;  // 0 to 1
  virtual void fadeOut(int channel, Millis duration) = 0;
  virtual void rewind(int channel) = 0;
  virtual void stop(int channel) = 0;
};

}  // namespace platform
