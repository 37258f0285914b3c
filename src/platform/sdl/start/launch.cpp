#include "platform/sdl/start/launch.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "platform/sdl/images/image_decoder.h"
#include "platform/sdl/images/platform_images.h"
#include "platform/sdl/render/draw_visitor.h"
#include "platform/sdl/render/sdl_window.h"
#include "platform/sdl/render/stage_renderer.h"
#include "platform/sdl/render/video_setup.h"
#include "platform/sdl/script/script_run.h"
#include "platform/sdl/services/data_dir.h"
#include "platform/sdl/services/runtime_services.h"
#include "platform/sdl/start/platform_start.h"
#include "platform/sdl/start/trace_output.h"
#include "platform/sdl/text/font_library.h"

namespace platform::sdl {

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

int unlessTraceLost(int status, const Engine& engine, const LaunchOptions& options) {
  if (engine.trace.failure().empty()) return status;
  throw std::runtime_error("cannot write the trace to " + options.trace.value_or("-") + ": " +
                           engine.trace.failure());
}

Launch::Launch(const LaunchOptions& options, const Game& game, std::optional<ParsedScript> script)
    : options_(options),
      game_(game),
      script_(std::move(script)),
      assetDir_(options.assets.value_or("assets")),
      parts_(std::make_unique<RunParts>(game)) {}

Launch::~Launch() = default;

std::optional<int> Launch::step() {
  static constexpr Step steps[] = {&Launch::openWindow, &Launch::openRenderer, &Launch::openFonts,
                                   &Launch::makeEngine, &Launch::makeServices, &Launch::startGame,
                                   &Launch::runLoop};
  const std::size_t at = std::min(next_, std::size(steps) - 1);
  again_ = false;
  const std::optional<int> status = (this->*steps[at])();
  if (!again_) ++next_;
  return status;
}

std::optional<int> Launch::openWindow() {
  // The faces are looked up (fontconfig reads its configuration) while the window opens.
  fontsFound_ = runBeside([this] {
    const FontLibrary& fonts = parts_->fonts.emplace(game_.description.fonts);
    // As far as the first face without a font, which ends the run (its one line said).
    for (const FontStandIn& face : game_.description.fonts) {
      if (fonts.fileFor(face.name).empty()) break;
    }
  });
  decoder_ = std::make_unique<ImageDecoder>();
  // In a page that plays, the page decodes them itself.
  if (!headless(options_) && !pageDecodesImages()) {
    // Guessed from the size asked for; a window that gives another scale has the files it
    // needs decoded when they are first drawn, and these are let go unused.
    const DisplayConfig guess = game_.configure(options_.size);
    const ImageTarget area{contentAreaPixels({static_cast<double>(guess.contentWidth),
                                              static_cast<double>(guess.contentHeight)},
                                             options_.size),
                           true};
    const std::vector<std::string>& covering = game_.description.coveringFirstImages;
    for (const std::string& file : game_.description.firstImages) {
      const bool covers = std::find(covering.begin(), covering.end(), file) != covering.end();
      decoder_->start(imageFilePath(assetDir_, file, guess.hiRes),
                      covers ? std::optional(area) : std::nullopt);
    }
  }
  parts_->window.emplace(windowOptionsFor(options_, game_.description.title),
                         SdlWindow::WithoutRenderer{});
  return std::nullopt;
}

std::optional<int> Launch::openRenderer() {
  SdlWindow& window = *parts_->window;
  window.addRenderer();
  config_ = game_.configure(window.outputSize());
  times_.mark("window");
  return std::nullopt;
}

// Every screen writes in the game's faces: with one of them resolving to no font at all the
// screens would show without their words, so the run goes no further (the library has said
// which face, in one line).
std::optional<int> Launch::openFonts() {
  fontsFound_.get();
  const FontLibrary& fonts = *parts_->fonts;
  for (const FontStandIn& face : game_.description.fonts) {
    if (fonts.fileFor(face.name).empty()) return 2;
  }
  return std::nullopt;
}

std::optional<int> Launch::makeEngine() {
  if (!parts_->trace.open(options_.trace, std::cerr)) return 2;
  Engine& engine = parts_->engine.emplace(config_, *parts_->fonts);
  engine.trace.setStream(parts_->trace.stream());
  dataDir_ = dataDirFor(options_, game_.description, std::cerr).value_or("");
  times_.mark("engine");
  return std::nullopt;
}

std::optional<int> Launch::makeServices() {
  SdlWindow& window = *parts_->window;
  parts_->services.emplace(*parts_->engine, game_.description, options_, window.outputSize(),
                           assetDir_, dataDir_);
  parts_->renderer.emplace(window.renderer(), *parts_->fonts, assetDir_, config_.hiRes,
                           std::move(decoder_));
  times_.mark("services");
  return std::nullopt;
}

std::optional<int> Launch::startGame() {
  parts_->started = true;
  Engine& engine = *parts_->engine;
  const std::optional<int> status = game_.start(engine, parts_->services->services(), options_);
  if (!status) {
    again_ = true;
    return std::nullopt;
  }
  if (*status != 0) return unlessOutputLost(*status);
  times_.mark("game-start");
  return std::nullopt;
}

std::optional<int> Launch::runLoop() {
  Engine& engine = *parts_->engine;
  SdlWindow& window = *parts_->window;
  StageRenderer& renderer = *parts_->renderer;
  PlatformAudio& audio = parts_->services->audio();
  if (script_) {
    const int status = runScripted(*script_, engine, window, renderer, options_.window);
    if (status != 0 || !script_->endsLive) return unlessOutputLost(status);
  }
  const std::optional<int> status =
      runLive(engine, window, renderer, audio, game_, options_, times_);
  if (!status) return status;
  return unlessOutputLost(*status);
}

int Launch::unlessOutputLost(int status) {
  status = unlessTraceLost(status, *parts_->engine, options_);
  if (parts_->services && parts_->services->consoleLost()) {
    throw std::runtime_error("cannot write the console to standard output");
  }
  return status;
}

std::optional<int> stepOrFail(Launch& launch) {
  try {
    return launch.step();
  } catch (const std::exception& error) {
    std::cerr << launch.command() << ": " << error.what() << '\n';
    return 1;
  }
}

}  // namespace platform::sdl
