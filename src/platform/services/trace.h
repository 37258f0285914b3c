#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/time/clock.h"

namespace platform {

// One line per platform event: "<virtual ms> <event> <details>". Off unless given a stream;
// the game's console owns standard output, so the trace never goes there.
class Trace {
 public:
  explicit Trace(const Clock& clock, std::ostream* out = nullptr) : clock_(clock), out_(out) {}

  void setStream(std::ostream* out) { out_ = out; }
  bool enabled() const { return out_ != nullptr; }
  // After a line that could not be written, nothing more is; the run is expected to end.
  void write(std::string_view event, std::string_view details = {});
  // Why the trace could not be written (the system's word for it); empty while it can.
  const std::string& failure() const { return failure_; }

  // TEXT in double quotes, with line breaks written as \n and quotes and backslashes escaped, for
  // one-line output: a"b becomes "a\"b".
  static std::string quote(std::string_view text);

 private:
  const Clock& clock_;
  std::ostream* out_;
  std::string failure_;
};

}  // namespace platform
