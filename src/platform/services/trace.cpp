#include "platform/services/trace.h"

#include <cerrno>
#include <cstring>

namespace platform {

void Trace::write(std::string_view event, std::string_view details) {
  if (!out_ || !failure_.empty()) return;
  errno = 0;
  *out_ << clock_.now().count() << ' ' << event;
  if (!details.empty()) *out_ << ' ' << details;
  // Flushed line by line, so a crash loses nothing and a reader sees every line at once.
  *out_ << '\n' << std::flush;
  if (!*out_) failure_ = errno != 0 ? std::strerror(errno) : "write failed";
}

std::string Trace::quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace platform
