#pragma once

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace platform::sdl {

// Where --trace sends the trace: "-" is standard error, anything else a file, nothing is off.
class TraceOutput {
 public:
  // False, with a message on `errors`, when the file cannot be opened.
  bool open(const std::optional<std::string>& target, std::ostream& errors);
  std::ostream* stream() const { return stream_; }

 private:
  std::ofstream file_;
  std::ostream* stream_ = nullptr;
};

}  // namespace platform::sdl
