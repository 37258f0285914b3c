#pragma once

#include "platform/desktop/file_box_store.h"

namespace platform::sdl {

// The file box store in a folder the page mounted on IndexedDB: every save is followed by a
// sync, so the boxes outlive a reload. A sync that fails is only logged in the browser's
// console; the save itself has reached the folder, as on the desktop.
class IdbBoxStore : public FileBoxStore {
 public:
  using FileBoxStore::FileBoxStore;
  bool save(const Box& box) override;
};

}  // namespace platform::sdl
