#pragma once

#include "platform/engine.h"

namespace platform::sdl {

class SdlAudio;
class SdlWindow;
class StageRenderer;

// The interactive run: events in, the clock on with real time, a frame drawn whenever the
// stage changed, config.framesPerSecond times a second at most. Returns 0 once the player
// closes the window or presses Escape (the back key on Android).
int runFrameLoop(Engine& engine, SdlWindow& window, StageRenderer& renderer, SdlAudio& audio);

}  // namespace platform::sdl
