#pragma once

#include "platform/engine.h"

namespace platform::sdl {

class SdlAudio;
class SdlWindow;
class StageRenderer;

// The interactive run in a browser: the desktop's frame loop, one step per animation frame
// (emscripten_set_main_loop, no ASYNCIFY), at most config.framesPerSecond times a second.
// Never returns: main is left without unwinding, so what the caller made lives on, on the
// heap, for as long as the page.
int runInBrowser(Engine& engine, SdlWindow& window, StageRenderer& renderer, SdlAudio& audio);

}  // namespace platform::sdl
