/*
 * Opens or creates a file, confirms through the descriptor that it is regular, then writes until
 * all bytes are out or an error stops it.
 */
#include "platform/files/regular_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::string writeRegularFile(const std::filesystem::path& file, std::string_view bytes,
                             WriteMode mode) {
  const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                    (mode == WriteMode::append ? O_APPEND : 0);
  const int fd = ::open(file.c_str(), flags, 0644);
  if (fd < 0) return std::strerror(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return "not a regular file";
  }
  std::string problem;
  // Truncating here instead of with O_TRUNC keeps the file untouched until it is known to be
  // regular.
  if (mode == WriteMode::replace && ::ftruncate(fd, 0) != 0) problem = std::strerror(errno);
  std::size_t done = 0;
  while (problem.empty() && done < bytes.size()) {
    // A write may take fewer bytes than asked, so each pass continues from done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      problem = n < 0 ? std::strerror(errno) : "nothing written";
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Closing can report a delayed write error; an earlier problem keeps precedence.
  if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
  if (!problem.empty() && mode == WriteMode::replace) ::unlink(file.c_str());
  return problem;
}

}  // namespace platform
