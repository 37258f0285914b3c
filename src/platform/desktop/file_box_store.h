#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "platform/desktop/box_file_calls.h"
#include "platform/services/box_store.h"

namespace platform {

// One JSON file per box, DIR/NAME.json. A save writes a temporary file of its own, flushes it to
// disk and renames it over the old one, so a crash leaves the old box or the new one, never a
// torn one, and two copies of the game saving at once each land whole (the last one wins).
// Only a regular file of at most kMaxBoxBytes holding a JSON object nested at most
// kMaxJsonDepth deep, no key of it given twice, is read. Anything else loads as empty and is
// first moved aside to NAME.json.corrupt (then .corrupt.2 and on, a few at most), so nothing
// that was there is destroyed by the next save; a box that cannot be kept aside is never saved
// over in this run. A file that cannot be read at all (a read error, no read rights) is not
// damaged: it loads empty and marked unread, and stays where it is.
// Without a folder (an empty path) every box loads empty and every save fails, each one said.
class FileBoxStore : public BoxStore {
 public:
  // A box holds a few small values; a file far larger is not a box.
  static constexpr std::size_t kMaxBoxBytes = 64 * 1024;
  static constexpr int kAsideCopies = 5;

  explicit FileBoxStore(std::filesystem::path dir, BoxFileCalls calls = {});

  std::shared_ptr<Box> load(const std::string& name) override;
  bool save(const Box& box) override;
  // Copies the box's file to the next free NAME.json.corrupt slot, naming it in a warning.
  void keepAside(const std::string& name, const std::string& why) override;

  std::filesystem::path pathOf(const std::string& name) const;

 private:
  std::filesystem::path asideSlot(const std::filesystem::path& file) const;
  // Moves the file that `read` read aside, unless another copy of the game has moved or
  // replaced it since.
  void moveAside(const std::filesystem::path& file, const std::string& why,
                 const BoundedRead& read);
  void reportAside(const std::filesystem::path& file, const std::string& why,
                   const std::filesystem::path& slot, const std::string& problem);

  std::filesystem::path dir_;
  BoxFileCalls calls_;
  unsigned long long nonce_;        // tells this store's temporary files from other copies'
  std::set<std::string> heldBack_;  // file names of boxes that could not be kept aside
};

}  // namespace platform
