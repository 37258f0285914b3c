#pragma once

#include "platform/run/launch_options.h"
#include "platform/sdl/render/sdl_window.h"

namespace platform::sdl {

// A scripted run without --window: no window shown, no sound played.
bool headless(const LaunchOptions& options);

// Sets SDL's hints for the run; must come before the video subsystem starts. A scripted run
// without --window gets the dummy video driver unless SDL_VIDEODRIVER names one.
void setVideoHints(const LaunchOptions& options);

// A scripted run without --window draws hidden, on the software renderer.
WindowOptions windowOptionsFor(const LaunchOptions& options, const std::string& title);

}  // namespace platform::sdl
