/*
 * Cuts the time since construction into consecutive named steps, which together make up the
 * printed total.
 */
#include "platform/sdl/start/startup_times.h"

#include <iomanip>

namespace platform::sdl {

namespace {

double millisBetween(StartupTimes::Clock::time_point from, StartupTimes::Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

void StartupTimes::mark(std::string step) {
  // One reading ends this step and starts the next, so no time is lost: marks at 5 and 12 ms give
  // 5.0, 7.0 and total 12.0.
  const Clock::time_point now = Clock::now();
  steps_.push_back({std::move(step), millisBetween(last_, now)});
  last_ = now;
}

void StartupTimes::write(std::ostream& out) const {
  out << std::fixed << std::setprecision(1);
  for (const Step& step : steps_) out << "startup " << step.name << ' ' << step.ms << '\n';
  out << "startup total " << millisBetween(begun_, last_) << '\n';
}

}  // namespace platform::sdl
