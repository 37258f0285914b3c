#pragma once

// script/: the scripted run (--script).
//   Asked: by start/, to play a parsed script and hand back the run's status.
//   Owns: VirtualClockHost, the script's host: the virtual clock in whole frames, the
//   script's touches, the overlay's trace; runScripted, which ties it to the window, the
//   renderer and the screenshots.
//   Thread: the main thread only.

#include <optional>
#include <ostream>
#include <string>

#include "platform/engine.h"
#include "platform/run/script.h"

namespace platform::sdl {

class SdlWindow;
class StageRenderer;

// Reads and parses a play script; nothing, with "FILE:LINE: message" (or why the file could
// not be read) on `errors`, when it is not a good one.
std::optional<ParsedScript> loadScript(const std::string& file, std::ostream& errors);

// Plays the script on the virtual clock, drawing every changed frame when the window is
// shown; window events are still handled so that closing it or Escape ends the run.
int runScripted(const ParsedScript& script, Engine& engine, SdlWindow& window,
                StageRenderer& renderer, bool shown);

}  // namespace platform::sdl
