#include "platform/desktop/file_box_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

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
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::make_shared<Box>(name);

  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json values = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (in.bad() || values.is_discarded() || !values.is_object()) {
    // Keep what was there for a human to look at; the next save must not destroy it.
    auto aside = file;
    aside += ".corrupt";
    std::filesystem::rename(file, aside, ec);
    warn(file, ec ? "unreadable, and could not be kept aside: " + ec.message()
                  : "unreadable, kept aside as " + aside.filename().string());
    return std::make_shared<Box>(name);
  }
  return std::make_shared<Box>(name, std::move(values));
}

bool FileBoxStore::save(const Box& box) {
  if (!isSafeName(box.name())) {
    warn(dir_ / box.name(), "not a valid box name");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const auto file = pathOf(box.name());
  auto temp = file;
  temp += ".tmp";

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
