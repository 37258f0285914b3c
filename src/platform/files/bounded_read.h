#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

enum class ReadProblem { none, missing, notRegular, tooLarge, unreadable };

struct BoundedRead {
  ReadProblem problem = ReadProblem::none;
  std::string bytes;  // the whole file when problem is none
  int error = 0;      // errno when unreadable
  // Which file was opened (st_dev, st_ino), so a caller can tell whether the name still names
  // it; zero when nothing was opened.
  std::uintmax_t device = 0, inode = 0;
};

// Reads a whole file from outside the program: only a regular file (a symlink to one is fine)
// of at most maxBytes. It is opened without blocking, so a FIFO or a device is refused at once,
// and never more than maxBytes + 1 bytes are read, so a file that grows while read is refused
// rather than followed.
BoundedRead readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes);

// "missing", "not a regular file", ... for a one-line message.
const char* describe(ReadProblem problem);
// The same, a file too large saying the cap it broke: "too large (over 64 KB)".
std::string describe(ReadProblem problem, std::size_t maxBytes);
// "64 KB", "1 MB", "1536 bytes": a cap for a message, in the largest unit it is a whole number of.
std::string byteCount(std::size_t bytes);

}  // namespace platform
