#include "platform/desktop/file_box_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/files/bounded_read.h"
#include "platform/files/json_text.h"

namespace platform {
namespace {

// Box names come from the game, but they become file names: allow nothing that could
// leave the data folder or hide a file.
bool isSafeName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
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

// Makes the rename itself durable; failure here only weakens crash safety, so it is not fatal.
void syncFolder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void warn(const std::filesystem::path& file, const std::string& what) {
  std::cerr << "box store: " << file.string() << ": " << what << '\n';
}

std::filesystem::path temporaryOf(const std::filesystem::path& file) {
  auto temp = file;
  temp += ".tmp";
  return temp;
}

// A save killed before its rename leaves its temporary file; loads never read it, and it goes.
void removeStaleTemporary(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(temporaryOf(file), ec);
}

}  // namespace

FileBoxStore::FileBoxStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

std::filesystem::path FileBoxStore::pathOf(const std::string& name) const {
  return dir_ / (name + ".json");
}

std::shared_ptr<Box> FileBoxStore::load(const std::string& name) {
  if (!isSafeName(name)) {
    warn(dir_ / name, "not a valid box name");
    return std::make_shared<Box>(name);
  }
  const auto file = pathOf(name);
  removeStaleTemporary(file);
  BoundedRead read = readBoundedFile(file, kMaxBoxBytes);
  if (read.problem == ReadProblem::missing) return std::make_shared<Box>(name);
  std::string damage;
  nlohmann::json values;
  if (read.problem != ReadProblem::none) {
    damage = describe(read.problem);
  } else if (const auto fault = checkJsonText(read.bytes)) {
    damage = describe(fault->problem);
  } else {
    values = nlohmann::json::parse(read.bytes, nullptr, /*allow_exceptions=*/false);
    if (values.is_discarded())
      damage = "not valid JSON";
    else if (!values.is_object())
      damage = "not a JSON object";
  }
  if (!damage.empty()) {
    // Keep what was there for a human to look at; the next save must not destroy it.
    keepAside(file, damage, /*move=*/true);
    return std::make_shared<Box>(name);
  }
  return std::make_shared<Box>(name, std::move(values));
}

void FileBoxStore::keepAside(const std::string& name, const std::string& why) {
  if (!isSafeName(name)) return;
  keepAside(pathOf(name), why, /*move=*/false);
}

// Copies go to NAME.json.corrupt, then .corrupt.2 up to .corrupt.N; once all are taken the
// last one holds the newest, so the earliest damage (often the one worth a look) survives.
std::filesystem::path FileBoxStore::asideSlot(const std::filesystem::path& file) const {
  std::filesystem::path slot;
  for (int i = 1; i <= kAsideCopies; ++i) {
    slot = file;
    slot += i == 1 ? ".corrupt" : ".corrupt." + std::to_string(i);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(slot, ec))) return slot;
  }
  return slot;
}

void FileBoxStore::keepAside(const std::filesystem::path& file, const std::string& why, bool move) {
  const auto slot = asideSlot(file);
  std::error_code ec;
  if (move) {
    std::filesystem::rename(file, slot, ec);
  } else {
    std::filesystem::copy_file(file, slot, std::filesystem::copy_options::overwrite_existing, ec);
  }
  warn(file, ec ? why + ", and could not be kept aside: " + ec.message()
                : why + ", kept aside as " + slot.filename().string());
}

bool FileBoxStore::save(const Box& box) {
  if (!isSafeName(box.name())) {
    warn(dir_ / box.name(), "not a valid box name");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const auto file = pathOf(box.name());
  const auto temp = temporaryOf(file);

  // A temporary file left by a crash is of no use; never write through whatever sits there.
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    warn(temp, std::strerror(errno));
    return false;
  }
  const bool written = writeAll(fd, box.values().dump() + "\n") && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    warn(temp, "could not be written");
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    warn(file, "could not replace: " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  syncFolder(dir_);
  return true;
}

}  // namespace platform
