#include "platform/sdl/services/web/idb_box_store.h"

#include <emscripten.h>

namespace platform::sdl {

bool IdbBoxStore::save(const Box& box) {
  const bool saved = files_.save(box);
  // Writes the in-memory folder back to IndexedDB, in the background (web/pre.js).
  if (saved) EM_ASM({ Module.syncBoxes(); });
  return saved;
}

}  // namespace platform::sdl
