#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace platform::sdl {

// Where a launch's time goes: the real time of each start-up step up to the first frame, and
// of the teardown after it, for --exit-after-first-frame to report.
class StartupTimes {
 public:
  using Clock = std::chrono::steady_clock;

  // Ends the step running since the last mark (or since construction) under `step`.
  void mark(std::string step);
  // "startup STEP MS" per step, then "startup total MS".
  void write(std::ostream& out) const;

 private:
  struct Step {
    std::string name;
    double ms;
  };

  Clock::time_point begun_ = Clock::now();
  Clock::time_point last_ = begun_;
  std::vector<Step> steps_;
};

}  // namespace platform::sdl
