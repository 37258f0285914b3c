#include "platform/sdl/script/script_run.h"

#include <SDL.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "platform/files/bounded_read.h"
#include "platform/sdl/loop/event_translator.h"
#include "platform/sdl/render/screenshot.h"
#include "platform/sdl/render/sdl_window.h"
#include "platform/sdl/render/stage_renderer.h"
#include "platform/sdl/script/virtual_clock_host.h"

namespace platform::sdl {

namespace {

std::vector<InputKind> pendingEvents(EventTranslator& translator, const SdlWindow& window) {
  std::vector<InputKind> kinds;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    kinds.push_back(translator.translate(event, window.outputSize(), window.windowSize()).kind);
  }
  return kinds;
}

bool saveFrame(const std::string& file, Engine& engine, SdlWindow& window,
               StageRenderer& renderer) {
  renderer.draw(engine.stage);
  const auto image = readPixels(window.renderer(), std::cerr);
  return image && savePng(*image, file, std::cerr);
}

}  // namespace

std::optional<ParsedScript> loadScript(const std::string& file, std::ostream& errors) {
  BoundedRead read = readBoundedFile(file, kMaxScriptBytes);
  if (read.problem != ReadProblem::none) {
    errors << "cannot read script " << file << ": " << describe(read.problem) << '\n';
    return std::nullopt;
  }
  std::istringstream in(std::move(read.bytes));
  ParsedScript script = parseScript(in);
  if (script.errorLine != 0) {
    errors << file << ':' << script.errorLine << ": " << script.error << '\n';
    return std::nullopt;
  }
  return script;
}

int runScripted(const ParsedScript& script, Engine& engine, SdlWindow& window,
                StageRenderer& renderer, bool shown) {
  EventTranslator translator;
  VirtualClockHost::Hooks hooks;
  hooks.pump = [&] { return pendingEvents(translator, window); };
  hooks.deviceReset = [&] { renderer.deviceReset(); };
  if (shown) {
    hooks.draw = [&] {
      renderer.draw(engine.stage);
      window.present();
    };
  }
  hooks.screenshot = [&](const std::string& file) {
    const bool saved = saveFrame(file, engine, window, renderer);
    // The back buffer now holds this frame; show it rather than leave a stale one.
    if (shown) window.present();
    return saved;
  };
  VirtualClockHost host(engine, engine.config.framesPerSecond, std::move(hooks));
  return runScript(script, host, std::cerr);
}

}  // namespace platform::sdl
