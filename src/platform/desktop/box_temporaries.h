#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

using LockCall = std::function<int(int fd, int operation)>;

// A temporary file beside FILE that one writer owns: FILE.tmp.PID-NONCE, created exclusively
// (never through a link or over anything there) and locked until it is renamed into place or
// dropped, so a start-up can tell it from one a killed writer left behind.
class OwnedTemporary {
 public:
  // nonce tells apart the temporaries of one process; a clash is retried with the next value.
  // Null, with what went wrong in `error`, when none can be made; a file that could not be
  // locked is removed again, so a file system without locks is left no litter.
  static std::optional<OwnedTemporary> create(const std::filesystem::path& file,
                                              unsigned long long& nonce, const LockCall& lock,
                                              std::string& error);
  OwnedTemporary(OwnedTemporary&& other) noexcept;
  OwnedTemporary& operator=(OwnedTemporary&&) = delete;
  ~OwnedTemporary();  // an uncommitted file is removed

  const std::filesystem::path& path() const { return path_; }
  // Writes bytes, flushes them to disk and renames the file over target; false, with the
  // problem in `error`, if any step fails (target is then untouched).
  bool commit(const std::string& bytes, const std::filesystem::path& target, std::string& error);

 private:
  OwnedTemporary(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

  std::filesystem::path path_;
  int fd_ = -1;
  bool committed_ = false;
};

struct Leftovers {
  std::vector<std::filesystem::path> strays;  // entries of a temporary name that are no files
  std::error_code listing;  // why the folder could not be listed to its end, if it could not
};

// Removes every temporary file of FILE (FILE.tmp and FILE.tmp.*) that no live writer holds:
// what killed writers left. A folder that cannot be read to its end keeps what was not reached.
Leftovers removeUnownedTemporaries(const std::filesystem::path& file, const LockCall& lock);

}  // namespace platform
