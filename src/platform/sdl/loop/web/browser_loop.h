#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace platform::sdl {

class PlatformAudio;
class SdlWindow;
class StageRenderer;

// The interactive run in a browser: the desktop's window loop, one step per animation frame
// (emscripten_set_main_loop, no ASYNCIFY), at most config.framesPerSecond times a second.
// First the textures of `firstImages` are made, a task each, and the first frame drawn in a
// task of its own; once it is shown, the work left for later (the sound device and its
// sounds, the renderer's shader programs, the textures of `nextImages`) is done one piece a
// task. Returns at once; what the caller made must live on, on the heap, for as long as the
// page.
void runInBrowser(Engine& engine, SdlWindow& window, StageRenderer& renderer, PlatformAudio& audio,
                  const std::vector<std::string>& firstImages,
                  const std::vector<std::string>& nextImages);

}  // namespace platform::sdl
