#include "platform/sdl/sdl_runtime.h"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/sdl/data_dir.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/runtime_services.h"
#include "platform/sdl/script_run.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/stage_renderer.h"
#include "platform/sdl/trace_output.h"
#include "platform/sdl/video_setup.h"

namespace platform::sdl {

namespace {

// Everything that lives for the run, made in order and torn down in reverse: the renderer's
// textures before the window, the services and the engine before the fonts they measure with.
// They live on the heap: in a browser the frame loop leaves this function without unwinding
// it, and the stack below the caller is reused while the page runs on.
int runInWindow(const LaunchOptions& options, const Game& game,
                const std::optional<ParsedScript>& script) {
  auto window = std::make_unique<SdlWindow>(windowOptionsFor(options));
  const PixelSize screen = window->outputSize();
  const DisplayConfig config = game.configure(screen);

  auto fonts = std::make_unique<FontLibrary>();
  auto engine = std::make_unique<Engine>(config, *fonts);
  auto trace = std::make_unique<TraceOutput>();
  if (!trace->open(options.trace, std::cerr)) return 2;
  engine->trace.setStream(trace->stream());

  const auto dataDir = dataDirFor(options, std::cerr);
  if (!dataDir) return 2;
  const std::filesystem::path assetDir = options.assets.value_or("assets");
  auto services = std::make_unique<RuntimeServices>(*engine, options, screen, assetDir, *dataDir);
  auto renderer =
      std::make_unique<StageRenderer>(window->renderer(), *fonts, assetDir, config.hiRes);

  if (const int status = game.start(*engine, services->services(), options); status != 0) {
    return status;
  }
  if (script) return runScripted(*script, *engine, *window, *renderer, options.window);
  return runFrameLoop(*engine, *window, *renderer, services->audio());
}

}  // namespace

int run(const LaunchOptions& options, const Game& game) {
  std::optional<ParsedScript> script;
  if (options.script) {
    script = loadScript(*options.script, std::cerr);
    if (!script) return 2;
  }
  setVideoHints(options);
  int status = 1;
  try {
    status = runInWindow(options, game, script);
  } catch (const std::runtime_error& error) {
    std::cerr << error.what() << '\n';
  }
  SDL_Quit();
  return status;
}

}  // namespace platform::sdl
