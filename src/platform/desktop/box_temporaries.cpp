#include "platform/desktop/box_temporaries.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

std::string temporaryPrefix(const std::filesystem::path& file) {
  return file.filename().string() + ".tmp";
}

bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int lockRetrying(const LockCall& lock, int fd, int how) {
  int result = 0;
  do {
    result = lock(fd, how);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

std::optional<OwnedTemporary> OwnedTemporary::create(const std::filesystem::path& file,
                                                     unsigned long long& nonce,
                                                     const LockCall& lock, std::string& error) {
  constexpr int kTries = 16;
  for (int i = 0; i < kTries; ++i) {
    auto path = file;
    path += ".tmp." + std::to_string(::getpid()) + "-" + std::to_string(nonce++);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (lockRetrying(lock, fd, LOCK_EX) != 0) {
      // Without its lock the file would pass for a killed save's: no save is made unlocked.
      error = std::string("cannot be locked: ") + std::strerror(errno);
      ::unlink(path.c_str());
      ::close(fd);
      return std::nullopt;
    }
    // A start-up cleaning up may have taken the lock and the file between the open and this
    // lock: then the file is gone from the folder and another name is tried.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    return OwnedTemporary(std::move(path), fd);
  }
  error = "no temporary file could be made";
  return std::nullopt;
}

OwnedTemporary::OwnedTemporary(OwnedTemporary&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), committed_(other.committed_) {
  other.fd_ = -1;
}

OwnedTemporary::~OwnedTemporary() {
  if (fd_ < 0) return;
  if (!committed_) ::unlink(path_.c_str());
  ::close(fd_);  // lets go of the lock only once the name is gone or renamed
}

bool OwnedTemporary::commit(const std::string& bytes, const std::filesystem::path& target,
                            std::string& error) {
  if (!writeAll(fd_, bytes) || ::fsync(fd_) != 0) {
    error = std::string("could not be written: ") + std::strerror(errno);
    return false;
  }
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    error = std::string("could not replace: ") + std::strerror(errno);
    return false;
  }
  committed_ = true;
  return true;
}

Leftovers removeUnownedTemporaries(const std::filesystem::path& file, const LockCall& lock) {
  Leftovers left;
  auto& stray = left.strays;
  const std::string prefix = temporaryPrefix(file);
  std::error_code ec;
  std::filesystem::directory_iterator entries(file.parent_path(), ec);
  if (ec) return left;
  // A read error part way (a failing disk, a stale network handle) ends the listing, never
  // the start-up: increment(error) stops the loop where a range-for's ++ would throw.
  for (; !left.listing && entries != std::filesystem::directory_iterator();
       entries.increment(left.listing)) {
    const auto& entry = *entries;
    const std::string name = entry.path().filename().string();
    if (name != prefix && !name.starts_with(prefix + ".")) continue;
    const auto& path = entry.path();
    if (entry.is_symlink(ec)) {
      // Writers only ever make files; a link here is not one of theirs.
      std::filesystem::remove(path, ec);
      continue;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno != ENOENT) stray.push_back(path);  // gone meanwhile: another start-up took it
      continue;
    }
    struct stat info {};
    const bool isFile = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    bool stays = !isFile;
    // A writer holds its lock until its file is renamed away; one that can be locked is stale.
    if (isFile && lockRetrying(lock, fd, LOCK_EX | LOCK_NB) == 0) {
      stays = ::unlink(path.c_str()) != 0 && errno != ENOENT;
    }
    ::close(fd);
    if (stays) stray.push_back(path);
  }
  return left;
}

}  // namespace platform
