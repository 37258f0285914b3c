#pragma once

// time/: the ground the engine stands on: the game's clock, the handle of a timer, the
// actions deferred to the end of a callback, and work done in pieces while nothing else
// runs. It includes nothing of the engine, so services, the display tree and the scenes can
// all include it.

#include <chrono>
#include <cstdint>

namespace platform {

using Millis = std::chrono::milliseconds;

// The one time source of the game. In a window it follows real time (the loop advances it
// by the time elapsed, except while the app is in the background); in scripted runs and
// tests it moves only when told, so every run is reproducible.
class Clock {
 public:
  Millis now() const { return now_; }
  void set(Millis t) { now_ = t; }

 private:
  Millis now_{0};
};

}  // namespace platform
