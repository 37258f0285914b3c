#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/desktop/file_box_store.h"

namespace platform::sdl {

// The file box store in a folder the page mounted on IndexedDB: every save is followed by a
// sync, so the boxes outlive a reload. A sync that fails is only logged in the browser's
// console; the save itself has reached the folder, as on the desktop.
class IdbBoxStore : public BoxStore {
 public:
  explicit IdbBoxStore(std::filesystem::path dir) : files_(std::move(dir)) {}

  std::shared_ptr<Box> load(const std::string& name) override { return files_.load(name); }
  bool save(const Box& box) override;
  void keepAside(const std::string& name, const std::string& why) override {
    files_.keepAside(name, why);
  }

 private:
  FileBoxStore files_;
};

}  // namespace platform::sdl
