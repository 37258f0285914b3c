#include "platform/sdl/loop/touch_cancels.h"

#include <emscripten.h>

// clang-format off
// 1 once for each touch the browser cancelled (web/pre.js notes them before SDL sees them).
EM_JS(int, page_touch_cancelled, (double id), {
  var cancelled = Module.cancelledTouches;
  return cancelled && cancelled.delete(id) ? 1 : 0;
});
// clang-format on

namespace platform::sdl {

bool fingerWasCancelled(SDL_FingerID finger) {
  return page_touch_cancelled(static_cast<double>(finger)) != 0;
}

}  // namespace platform::sdl
