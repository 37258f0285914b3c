#include "platform/time/deferred_actions.h"

#include <utility>

namespace platform {

namespace {

// Restores the state even when the callback throws.
class ScopedIncrement {
 public:
  explicit ScopedIncrement(int& value) : value_(value) { ++value_; }
  ~ScopedIncrement() { --value_; }
  ScopedIncrement(const ScopedIncrement&) = delete;
  ScopedIncrement& operator=(const ScopedIncrement&) = delete;

 private:
  int& value_;
};

class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void DeferredActions::runCallback(const std::function<void()>& fn) {
  {
    const ScopedIncrement scope(depth_);
    if (fn) fn();
  }
  if (depth_ == 0 && !draining_) drain();
}

void DeferredActions::defer(std::function<void()> action) {
  if (!action) return;
  queue_.push_back(std::move(action));
  // Idle: run now, but behind anything a throwing callback left queued.
  if (depth_ == 0 && !draining_) drain();
}

void DeferredActions::drain() {
  const ScopedFlag draining(draining_);
  while (!queue_.empty()) {
    const std::function<void()> action = std::move(queue_.front());
    queue_.pop_front();
    // The flag stops this scope draining again; what the action defers queues behind the rest.
    runCallback(action);
  }
}

}  // namespace platform
