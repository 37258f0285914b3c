/*
 * Calls the front job once; its answer decides whether it leaves, stays for another piece or
 * blocks the queue.
 */
#include "platform/time/idle_work.h"

namespace platform {

bool IdleWork::runOne() {
  if (jobs_.empty() || waiting_) return false;
  switch (jobs_.front()()) {
    case Step::done:
      jobs_.pop_front();
      break;
    case Step::more:
      break;
    case Step::waiting:
      waiting_ = true;
      break;
  }
  return !jobs_.empty() && !waiting_;
}

}  // namespace platform
