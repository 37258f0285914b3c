/*
 * Reads a file into memory under a byte cap and words the outcome for messages. The read opens
 * first and judges the open descriptor with fstat, so the type and size checks concern the very
 * file being read. Failures after opening are recorded in the result rather than returned early,
 * so every such path reaches the single close. The describe functions and byteCount turn a problem
 * and its cap into text.
 */
#include "platform/files/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

BoundedRead readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {ReadProblem::missing, {}};
    return {ReadProblem::unreadable, {}, errno};
  }
  BoundedRead result;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.problem = ReadProblem::unreadable;
    result.error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    result.problem = ReadProblem::notRegular;
  } else if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    result.problem = ReadProblem::tooLarge;
  } else {
    // The spare byte lets an unchanged file finish on a read of 0: a 10-byte file gets 11 bytes of
    // room, fills 10, then meets its end.
    result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t done = 0;
    while (done < result.bytes.size()) {
      const ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.problem = ReadProblem::unreadable;
        result.error = errno;
        break;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
      // Grown since fstat: read on, but never past the cap.
      if (done == result.bytes.size() && done <= maxBytes) {
        // With a cap of 100, a growing 10-byte file gets buffers of 11, 22, 44, 88 and 101 bytes;
        // filling the last puts done over the cap, which ends the loop.
        result.bytes.resize(std::min(maxBytes + 1, done * 2));
      }
    }
    if (result.problem == ReadProblem::none && done > maxBytes)
      result.problem = ReadProblem::tooLarge;
    // Trims the unused room, and drops partial contents on failure.
    result.bytes.resize(result.problem == ReadProblem::none ? done : 0);
  }
  result.device = info.st_dev;  // zero when fstat failed
  result.inode = info.st_ino;
  ::close(fd);
  return result;
}

const char* describe(ReadProblem problem) {
  switch (problem) {
    case ReadProblem::none:
      return "read";
    case ReadProblem::missing:
      return "missing";
    case ReadProblem::notRegular:
      return "not a regular file";
    case ReadProblem::tooLarge:
      return "too large";
    case ReadProblem::unreadable:
      return "cannot be read";
  }
  return "cannot be read";
}

std::string describe(ReadProblem problem, std::size_t maxBytes) {
  if (problem != ReadProblem::tooLarge) return describe(problem);
  return std::string(describe(problem)) + " (over " + byteCount(maxBytes) + ")";
}

std::string byteCount(std::size_t bytes) {
  constexpr std::size_t kKB = 1024, kMB = kKB * 1024;
  // 1536 is no whole number of KB, so it falls through to bytes.
  if (bytes >= kMB && bytes % kMB == 0) return std::to_string(bytes / kMB) + " MB";
  if (bytes >= kKB && bytes % kKB == 0) return std::to_string(bytes / kKB) + " KB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace platform
