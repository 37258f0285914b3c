#include "platform/sdl/start/trace_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace platform::sdl {

bool TraceOutput::open(const std::optional<std::string>& target, std::ostream& errors) {
  if (!target) return true;
  if (*target == "-") {
    stream_ = &std::cerr;
    return true;
  }
  // A FIFO with no reader would hold the open for ever: it is first opened without waiting,
  // which fails at once with no reader, and kept open until the stream has its own.
  const int probe = ::open(target->c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (probe < 0) {
    errors << "cannot write the trace to " << *target << ": " << std::strerror(errno) << '\n';
    return false;
  }
  file_.open(*target, std::ios::out | std::ios::trunc);
  const int error = errno;
  ::close(probe);
  if (!file_) {
    errors << "cannot write the trace to " << *target << ": " << std::strerror(error) << '\n';
    return false;
  }
  stream_ = &file_;
  return true;
}

}  // namespace platform::sdl
