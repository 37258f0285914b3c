#include "platform/desktop/file_box_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <random>

#include "platform/desktop/box_temporaries.h"
#include "platform/files/bounded_read.h"
#include "platform/files/json_keys.h"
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

// Why bytes that were read are no box, or nothing.
std::string damageIn(const std::string& bytes, nlohmann::json& values) {
  if (const auto fault = checkJsonText(bytes)) return describe(fault->problem);
  auto parsed = parseNotingRepeatedKeys(bytes, kEveryDepth, /*allowExceptions=*/false);
  values = std::move(parsed.value);
  if (values.is_discarded()) return "not valid JSON";
  if (!values.is_object()) return "not a JSON object";
  if (parsed.repeatedKey) return "a key appears more than once";
  return {};
}

}  // namespace

FileBoxStore::FileBoxStore(std::filesystem::path dir, BoxFileCalls calls)
    : dir_(std::move(dir)), calls_(std::move(calls)), nonce_(std::random_device{}()) {}

std::filesystem::path FileBoxStore::pathOf(const std::string& name) const {
  return dir_ / (name + ".json");
}

std::shared_ptr<Box> FileBoxStore::load(const std::string& name) {
  if (!isSafeName(name)) {
    warn(dir_ / name, "not a valid box name");
    return std::make_shared<Box>(name);
  }
  if (dir_.empty()) return std::make_shared<Box>(name);
  const auto file = pathOf(name);
  // What a killed save left is never read; a live save's (another copy's) is left alone.
  const auto [strays, listing] = removeUnownedTemporaries(file, calls_.lock);
  if (listing) {
    warn(dir_, "cannot be listed to its end (" + listing.message() +
                   "): temporary files a killed save left may stay");
  }
  if (strays.size() == 1) {
    warn(strays.front(), "a stray entry where only temporary files go; left as it is");
  } else if (!strays.empty()) {
    // One line, however many there are: thousands would bury every other message.
    warn(strays.front(),
         "and " + std::to_string(strays.size() - 1) +
             " more: stray entries where only temporary files go; left as they are");
  }
  BoundedRead read = calls_.read(file, kMaxBoxBytes);
  if (read.problem == ReadProblem::missing) return std::make_shared<Box>(name);
  if (read.problem == ReadProblem::unreadable) {
    // Nothing was read, so nothing is known to be wrong with it: it stays as it is.
    warn(file, std::string("cannot be read (") + std::strerror(read.error) +
                   "): left as it is, and counted as absent in this run");
    auto box = std::make_shared<Box>(name);
    box->markUnread();
    return box;
  }
  nlohmann::json values;
  const std::string damage = read.problem != ReadProblem::none
                                 ? describe(read.problem, kMaxBoxBytes)
                                 : damageIn(read.bytes, values);
  if (!damage.empty()) {
    // Keep what was there for a human to look at; the next save must not destroy it.
    moveAside(file, damage, read);
    return std::make_shared<Box>(name);
  }
  return std::make_shared<Box>(name, std::move(values));
}

// The copy is a new file of its own, renamed over the slot: nothing is written through
// whatever the slot holds.
void FileBoxStore::keepAside(const std::string& name, const std::string& why) {
  if (!isSafeName(name) || dir_.empty()) return;
  const auto file = pathOf(name);
  const auto slot = asideSlot(file);
  std::string problem;
  BoundedRead read = calls_.read(file, kMaxBoxBytes);
  if (read.problem != ReadProblem::none) {
    problem = describe(read.problem, kMaxBoxBytes);
  } else if (auto copy = OwnedTemporary::create(file, nonce_, calls_.lock, problem)) {
    copy->commit(read.bytes, slot, problem);
  }
  reportAside(file, why, slot, problem);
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

void FileBoxStore::moveAside(const std::filesystem::path& file, const std::string& why,
                             const BoundedRead& read) {
  // Copies started together on one damaged box all find it damaged, and one of them moves it
  // first (and may have saved anew since): the others have nothing left to protect. The name
  // is followed, as the read followed it, and the link itself is what a rename moves.
  const auto elsewhere = [&] { warn(file, why + "; another copy of the game has kept it aside"); };
  struct stat now {};
  if (::stat(file.c_str(), &now) != 0 ? errno == ENOENT
                                      : now.st_dev != read.device || now.st_ino != read.inode) {
    return elsewhere();
  }
  const auto slot = asideSlot(file);
  std::string problem;
  // A rename replaces a link at the slot rather than follow it.
  if (::rename(file.c_str(), slot.c_str()) != 0) {
    if (errno == ENOENT) return elsewhere();
    problem = std::strerror(errno);
  }
  reportAside(file, why, slot, problem);
}

void FileBoxStore::reportAside(const std::filesystem::path& file, const std::string& why,
                               const std::filesystem::path& slot, const std::string& problem) {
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
  if (dir_.empty()) {
    warn(box.name(), "not saved: there is no folder for saved data");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const auto file = pathOf(box.name());
  if (heldBack_.contains(file.filename().string())) return false;
  // Written out, a value can be longer than it was read (1e5 is 100000.0): a box the next
  // launch would refuse as too large is not saved, and the one stored stays.
  const std::string text = box.values().dump() + "\n";
  if (text.size() > kMaxBoxBytes) {
    warn(file, "not saved: " + std::to_string(text.size()) + " bytes, more than a box may hold (" +
                   std::to_string(kMaxBoxBytes) + "); the box stored before is kept");
    return false;
  }
  std::string problem;
  auto temp = OwnedTemporary::create(file, nonce_, calls_.lock, problem);
  if (!temp || !temp->commit(text, file, problem)) {
    warn(temp ? temp->path() : file, problem);
    return false;
  }
  syncFolder(dir_);
  return true;
}

}  // namespace platform
