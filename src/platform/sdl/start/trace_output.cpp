#include "platform/sdl/start/trace_output.h"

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
  file_.open(*target, std::ios::out | std::ios::trunc);
  if (!file_) {
    errors << "cannot write the trace to " << *target << ": " << std::strerror(errno) << '\n';
    return false;
  }
  stream_ = &file_;
  return true;
}

}  // namespace platform::sdl
