#pragma once

#include <deque>
#include <functional>

namespace platform {

// Work done ahead, while nothing else is under way, one short piece at a time, so that no
// piece holds the caller long. Jobs run in the order added; a job is called again until it
// says it is done, and one waiting for something outside (a decode) is not called until the
// caller is told that something came.
class IdleWork {
 public:
  enum class Step { done, more, waiting };
  using Job = std::function<Step()>;

  void add(Job job) { jobs_.push_back(std::move(job)); }
  // Runs one piece of the first job; true while there is more to run at once (not waiting).
  bool runOne();
  // Something a waiting job was waiting for may have come: it runs again at the next piece.
  void wake() { waiting_ = false; }
  bool waiting() const { return waiting_; }
  bool empty() const { return jobs_.empty(); }

 private:
  std::deque<Job> jobs_;
  bool waiting_ = false;
};

}  // namespace platform
