#include "platform/sdl/sdl_runtime.h"

#include <SDL.h>

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/sdl/data_dir.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/image_decoder.h"
#include "platform/sdl/runtime_services.h"
#include "platform/sdl/script_run.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/stage_renderer.h"
#include "platform/sdl/startup_times.h"
#include "platform/sdl/trace_output.h"
#include "platform/sdl/video_setup.h"
#ifdef __EMSCRIPTEN__
#include "platform/sdl/web/browser_loop.h"
#endif

namespace platform::sdl {

namespace {

// Pixel buffers of a screen's size come and go with every screen. glibc serves them with mmap
// until the first is freed, then raises its threshold and keeps later ones in the heap, which
// does not shrink: a fixed threshold gives each one back to the system when it is freed.
void keepLargeBuffersMapped() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

// Everything that lives for the run, declared so that each part outlives what uses it: the
// window before the renderer's textures, the fonts before the engine that measures with them,
// the trace before the engine and the services that write to it. Going, the scenes are
// unloaded first and the game lets go of its context next, while all of it still exists.
struct RunParts {
  explicit RunParts(const Game& game) : game(game) {}
  RunParts(const RunParts&) = delete;
  RunParts& operator=(const RunParts&) = delete;
  ~RunParts() {
    if (engine) engine->scenes.unloadAll();
    if (started && game.stop) game.stop();
  }

  const Game& game;
  std::optional<SdlWindow> window;
  std::optional<FontLibrary> fonts;
  TraceOutput trace;
  std::optional<Engine> engine;
  std::optional<RuntimeServices> services;
  std::optional<StageRenderer> renderer;
  bool started = false;
};

// A run whose trace was asked for but lost it ends as an error: a trace with a gap would pass
// for a whole one.
int unlessTraceLost(int status, const Engine& engine, const LaunchOptions& options) {
  if (engine.trace.failure().empty()) return status;
  throw std::runtime_error("cannot write the trace to " + options.trace.value_or("-") + ": " +
                           engine.trace.failure());
}

int runInWindow(const LaunchOptions& options, const Game& game,
                const std::optional<ParsedScript>& script, StartupTimes& times) {
  const std::filesystem::path assetDir = options.assets.value_or("assets");
  auto decoder = std::make_unique<ImageDecoder>();
  if (!headless(options)) {
    // Guessed from the size asked for; a window that gives another scale has the files it
    // needs decoded when they are first drawn, and these are let go unused.
    const bool hiRes = game.configure(options.size).hiRes;
    for (const std::string& file : game.description.firstImages) {
      decoder->start(imageFilePath(assetDir, file, hiRes));
    }
  }
  // On the heap: in a browser the frame loop leaves this function without unwinding it, and
  // the stack below the caller is reused while the page runs on.
  auto parts = std::make_unique<RunParts>(game);
  RunParts& run = *parts;
  SdlWindow& window = run.window.emplace(windowOptionsFor(options, game.description.title));
  const PixelSize screen = window.outputSize();
  const DisplayConfig config = game.configure(screen);
  times.mark("window");

  FontLibrary& fonts = run.fonts.emplace(game.description.fonts);
  if (!run.trace.open(options.trace, std::cerr)) return 2;
  Engine& engine = run.engine.emplace(config, fonts);
  engine.trace.setStream(run.trace.stream());

  const auto dataDir = dataDirFor(options, game.description, std::cerr);
  if (!dataDir) return 2;
  times.mark("engine");
  RuntimeServices& services =
      run.services.emplace(engine, game.description, options, screen, assetDir, *dataDir);
  StageRenderer& renderer =
      run.renderer.emplace(window.renderer(), fonts, assetDir, config.hiRes, std::move(decoder));
  times.mark("services");

  run.started = true;
  if (const int status = game.start(engine, services.services(), options); status != 0) {
    return unlessTraceLost(status, engine, options);
  }
  times.mark("game-start");
  if (script) {
    const int status = runScripted(*script, engine, window, renderer, options.window);
    if (status != 0 || !script->endsLive) return unlessTraceLost(status, engine, options);
  }
#ifdef __EMSCRIPTEN__
  return runInBrowser(engine, window, renderer, services.audio());
#else
  FrameLoop loop(engine, window, renderer, services.audio());
  if (!options.exitAfterFirstFrame) return unlessTraceLost(loop.run(), engine, options);
  loop.exitAfterFirstFrame();
  const int status = loop.run();
  times.mark("first-frame");
  return unlessTraceLost(status, engine, options);
#endif
}

}  // namespace

int run(const LaunchOptions& options, const Game& game) {
  keepLargeBuffersMapped();
  std::optional<ParsedScript> script;
  if (options.script) {
    script = loadScript(*options.script, std::cerr);
    if (!script) return 2;
    if (script->endsLive && !options.window) {
      std::cerr << *options.script << ": live needs --window\n";
      return 2;
    }
  }
  setVideoHints(options);
  StartupTimes times;
  int status = 1;
  try {
    status = runInWindow(options, game, script, times);
  } catch (const std::exception& error) {
    std::cerr << game.description.command << ": " << error.what() << '\n';
  }
  SDL_Quit();
  if (options.exitAfterFirstFrame) {
    times.mark("teardown");
    times.write(std::cerr);
  }
  return status;
}

}  // namespace platform::sdl
