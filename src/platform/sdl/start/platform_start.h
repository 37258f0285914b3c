#pragma once

#include <functional>
#include <future>

#include "platform/engine.h"
#include "platform/run/launch_options.h"
#include "platform/sdl/start/sdl_runtime.h"
#include "platform/sdl/start/startup_times.h"

namespace platform::sdl {

class PlatformAudio;
class SdlWindow;
class StageRenderer;

// Where the platforms differ in the start-up; each build compiles its own side of this
// header (desktop/platform_start.cpp, web/platform_start.cpp).

// Before anything opens: what the process needs of its host (its allocator's settings, its
// standard streams).
void prepareProcess();

// In a page: runs the start-up's steps as tasks of their own and leaves main without
// returning. Elsewhere it returns at once, and the steps run one after another.
void startInPage(const LaunchOptions& options, const Game& game);

// Start-up work that can run beside the window opening: on a thread of its own, or where the
// build has no threads, when it is waited for.
std::future<void> runBeside(std::function<void()> work);

// The interactive run, once the start-up (and a script that ends live) is over; the run's
// status when it ends.
int runLive(Engine& engine, SdlWindow& window, StageRenderer& renderer, PlatformAudio& audio,
            const Game& game, const LaunchOptions& options, StartupTimes& times);

}  // namespace platform::sdl
