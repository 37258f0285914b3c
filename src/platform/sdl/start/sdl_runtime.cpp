#include "platform/sdl/start/sdl_runtime.h"

#include <SDL.h>

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/sdl/images/image_decoder.h"
#include "platform/sdl/loop/frame_loop.h"
#include "platform/sdl/render/sdl_window.h"
#include "platform/sdl/render/stage_renderer.h"
#include "platform/sdl/render/video_setup.h"
#include "platform/sdl/script/script_run.h"
#include "platform/sdl/services/data_dir.h"
#include "platform/sdl/services/runtime_services.h"
#include "platform/sdl/start/startup_times.h"
#include "platform/sdl/start/trace_output.h"
#include "platform/sdl/text/font_library.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include "platform/sdl/images/web/browser_images.h"
#include "platform/sdl/loop/web/browser_loop.h"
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

// The start-up in its steps: the window and its renderer, the fonts, the trace and engine,
// the services and the stage's renderer, the game's start, then the frame loop or the script. A
// page runs them as separate tasks, so that none holds the browser long; elsewhere they run
// one after another. Each step hands back the run's status once it ends the run.
class Launch {
 public:
  Launch(const LaunchOptions& options, const Game& game, std::optional<ParsedScript> script)
      : options_(options),
        game_(game),
        script_(std::move(script)),
        assetDir_(options.assets.value_or("assets")),
        parts_(std::make_unique<RunParts>(game)) {}

  // The next step; the run's status once the run is over (in a page: once its loop runs).
  std::optional<int> step() {
    switch (next_++) {
      case 0:
        return openWindow();
      case 1:
        return openFonts();
      case 2:
        return makeEngine();
      case 3:
        return makeServices();
      case 4:
        return startGame();
      default:
        return runLoop();
    }
  }

  const StartupTimes& times() const { return times_; }
  const std::string& command() const { return game_.description.command; }

 private:
  std::optional<int> openWindow() {
    decoder_ = std::make_unique<ImageDecoder>();
    bool decodeAhead = !headless(options_);
#ifdef __EMSCRIPTEN__
    decodeAhead = decodeAhead && !BrowserImages::available();  // the page decodes them itself
#endif
    if (decodeAhead) {
      // Guessed from the size asked for; a window that gives another scale has the files it
      // needs decoded when they are first drawn, and these are let go unused.
      const bool hiRes = game_.configure(options_.size).hiRes;
      for (const std::string& file : game_.description.firstImages) {
        decoder_->start(imageFilePath(assetDir_, file, hiRes));
      }
    }
    SdlWindow& window = parts_->window.emplace(windowOptionsFor(options_, game_.description.title));
    config_ = game_.configure(window.outputSize());
    times_.mark("window");
    return std::nullopt;
  }

  std::optional<int> openFonts() {
    parts_->fonts.emplace(game_.description.fonts);
    return std::nullopt;
  }

  std::optional<int> makeEngine() {
    if (!parts_->trace.open(options_.trace, std::cerr)) return 2;
    Engine& engine = parts_->engine.emplace(config_, *parts_->fonts);
    engine.trace.setStream(parts_->trace.stream());
    dataDir_ = dataDirFor(options_, game_.description, std::cerr);
    if (!dataDir_) return 2;
    times_.mark("engine");
    return std::nullopt;
  }

  std::optional<int> makeServices() {
    SdlWindow& window = *parts_->window;
    parts_->services.emplace(*parts_->engine, game_.description, options_, window.outputSize(),
                             assetDir_, *dataDir_);
    parts_->renderer.emplace(window.renderer(), *parts_->fonts, assetDir_, config_.hiRes,
                             std::move(decoder_));
    times_.mark("services");
    return std::nullopt;
  }

  std::optional<int> startGame() {
    parts_->started = true;
    Engine& engine = *parts_->engine;
    if (const int status = game_.start(engine, parts_->services->services(), options_);
        status != 0) {
      return unlessTraceLost(status, engine, options_);
    }
    times_.mark("game-start");
    return std::nullopt;
  }

  int runLoop() {
    Engine& engine = *parts_->engine;
    SdlWindow& window = *parts_->window;
    StageRenderer& renderer = *parts_->renderer;
    SdlAudio& audio = parts_->services->audio();
    if (script_) {
      const int status = runScripted(*script_, engine, window, renderer, options_.window);
      if (status != 0 || !script_->endsLive) return unlessTraceLost(status, engine, options_);
    }
#ifdef __EMSCRIPTEN__
    runInBrowser(engine, window, renderer, audio, game_.description.firstImages,
                 game_.description.nextImages);
    return 0;
#else
    FrameLoop loop(engine, window, renderer, audio);
    if (!options_.exitAfterFirstFrame) return unlessTraceLost(loop.run(), engine, options_);
    loop.exitAfterFirstFrame();
    const int status = loop.run();
    times_.mark("first-frame");
    return unlessTraceLost(status, engine, options_);
#endif
  }

  LaunchOptions options_;
  const Game& game_;
  std::optional<ParsedScript> script_;
  std::filesystem::path assetDir_;
  StartupTimes times_;
  std::unique_ptr<ImageDecoder> decoder_;
  // On the heap: in a browser the run outlives main, which is left without unwinding.
  std::unique_ptr<RunParts> parts_;
  DisplayConfig config_;
  std::optional<std::filesystem::path> dataDir_;
  int next_ = 0;
};

// One step, an exception out of it ending the run with status 1 and one line.
std::optional<int> stepOrFail(Launch& launch, const std::string& command) {
  try {
    return launch.step();
  } catch (const std::exception& error) {
    std::cerr << command << ": " << error.what() << '\n';
    return 1;
  }
}

#ifdef __EMSCRIPTEN__
// The page's start-up: each step a task of its own, the next queued behind whatever the
// browser has waiting (a zero-delay yield, not an animation frame: the first frame comes no
// later for it). A step that ends the run ends the page's program.
void stepInPage(void* self) {
  auto* launch = static_cast<Launch*>(self);
  const std::optional<int> status = stepOrFail(*launch, launch->command());
  if (!status) {
    emscripten_set_immediate(&stepInPage, launch);
  } else if (*status != 0) {
    SDL_Quit();
    emscripten_force_exit(*status);
  }
}
#endif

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
#ifdef __EMSCRIPTEN__
  if (!script) {
    // Lives as long as the page; main is left without unwinding, as the frame loop would.
    auto* launch = new Launch(options, game, std::nullopt);
    emscripten_set_immediate(&stepInPage, launch);
    emscripten_exit_with_live_runtime();
  }
#endif
  std::optional<int> status;
  StartupTimes times;
  {
    Launch launch(options, game, std::move(script));
    while (!status) status = stepOrFail(launch, game.description.command);
    times = launch.times();
  }  // what the run made goes before SDL does
  SDL_Quit();
  if (options.exitAfterFirstFrame) {
    times.mark("teardown");
    times.write(std::cerr);
  }
  return *status;
}

}  // namespace platform::sdl
