#pragma once

#include <memory>

namespace platform {

// The caller's hold on one timer or tween: cancel() stops it before it runs, quietly (no
// callback, no trace line; a tween stays where it got to). Once it has run or been dropped,
// or the scheduler has gone, cancel() does nothing. An empty handle, or one let go, leaves
// the timer or tween running: only cancel() stops it.
class Scheduled {
 public:
  Scheduled() = default;

  void cancel() {
    if (const auto entry = entry_.lock()) *entry = true;
  }
  // Still due: neither run, nor dropped, nor cancelled.
  bool isPending() const {
    const auto entry = entry_.lock();
    return entry && !*entry;
  }

 private:
  friend class Scheduler;
  // The scheduler's entry holds the flag, true once cancelled; it goes with the entry.
  explicit Scheduled(const std::shared_ptr<bool>& cancelled) : entry_(cancelled) {}

  std::weak_ptr<bool> entry_;
};

}  // namespace platform
