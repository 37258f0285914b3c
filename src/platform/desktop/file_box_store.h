#pragma once

#include <filesystem>

#include "platform/services/box_store.h"

namespace platform {

// One JSON file per box, DIR/NAME.json. A save writes a temporary file, flushes it to disk and
// renames it over the old one, so a crash leaves the old box or the new one, never a torn one.
// A file that cannot be read or parsed loads as empty and is first kept aside as
// NAME.json.corrupt, so nothing that was there is destroyed by the next save.
class FileBoxStore : public BoxStore {
 public:
  explicit FileBoxStore(std::filesystem::path dir);

  std::shared_ptr<Box> load(const std::string& name) override;
  bool save(const Box& box) override;

  std::filesystem::path pathOf(const std::string& name) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace platform
