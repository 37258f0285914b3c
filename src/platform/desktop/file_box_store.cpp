#include "platform/desktop/file_box_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <random>

#include "platform/desktop/box_temporaries.h"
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

}  // namespace

FileBoxStore::FileBoxStore(std::filesystem::path dir)
    : dir_(std::move(dir)), nonce_(std::random_device{}()) {}

std::filesystem::path FileBoxStore::pathOf(const std::string& name) const {
  return dir_ / (name + ".json");
}

std::shared_ptr<Box> FileBoxStore::load(const std::string& name) {
  if (!isSafeName(name)) {
    warn(dir_ / name, "not a valid box name");
    return std::make_shared<Box>(name);
  }
  const auto file = pathOf(name);
  // What a killed save left is never read; a live save's (another copy's) is left alone.
  for (const auto& stray : removeUnownedTemporaries(file)) {
    warn(stray, "a stray entry where only temporary files go; left as it is");
  }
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
  std::string problem;
  if (move) {
    // A rename replaces a link at the slot rather than follow it.
    if (::rename(file.c_str(), slot.c_str()) != 0) problem = std::strerror(errno);
  } else {
    // The copy is a new file of its own, renamed over the slot: nothing is written through
    // whatever the slot holds.
    BoundedRead read = readBoundedFile(file, kMaxBoxBytes);
    if (read.problem != ReadProblem::none) {
      problem = describe(read.problem);
    } else if (auto copy = OwnedTemporary::create(file, nonce_, problem)) {
      copy->commit(read.bytes, slot, problem);
    }
  }
  if (problem.empty()) {
    warn(file, why + ", kept aside as " + slot.filename().string());
    return;
  }
  // Saving now would destroy the only copy of what was there.
  heldBack_.insert(file.filename().string());
  warn(file, why + ", and could not be kept aside (" + problem +
                 "): it is left as it is, and the game plays on the default in memory");
}

bool FileBoxStore::save(const Box& box) {
  if (!isSafeName(box.name())) {
    warn(dir_ / box.name(), "not a valid box name");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const auto file = pathOf(box.name());
  if (heldBack_.contains(file.filename().string())) return false;
  std::string problem;
  auto temp = OwnedTemporary::create(file, nonce_, problem);
  if (!temp || !temp->commit(box.values().dump() + "\n", file, problem)) {
    warn(temp ? temp->path() : file, problem);
    return false;
  }
  syncFolder(dir_);
  return true;
}

}  // namespace platform
