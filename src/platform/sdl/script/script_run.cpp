/*
 * Loads a play script and runs it against the engine, the window and the renderer. The window side
 * is packed into hooks, and a VirtualClockHost calls them as the script advances the clock.
 * Screenshots and contrast measurements draw the stage themselves, so they work in a hidden run
 * too, where no draw hook is set.
 */
#include "platform/sdl/script/script_run.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/files/bounded_read.h"
#include "platform/files/regular_file_write.h"
#include "platform/sdl/loop/event_translator.h"
#include "platform/sdl/render/screenshot.h"
#include "platform/sdl/render/sdl_window.h"
#include "platform/sdl/render/stage_renderer.h"
#include "platform/sdl/render/text_contrast.h"
#include "platform/sdl/script/virtual_clock_host.h"

namespace platform::sdl {

namespace {

// Empties SDL's queue and keeps only the kinds, in order of arrival. The host acts on them after
// each step, device resets included.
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

std::optional<PixelImage> drawFrame(Engine& engine, SdlWindow& window, StageRenderer& renderer) {
  renderer.draw(engine.stage);
  return readPixels(window.renderer(), std::cerr);
}

bool appendContrasts(const std::string& file, Engine& engine, SdlWindow& window,
                     StageRenderer& renderer) {
  // This one frame is the baseline for every text; the redraws in the loop are compared with it.
  const auto shown = drawFrame(engine, window, renderer);
  if (!shown) return false;
  std::ostringstream out;
  bool drawn = true;
  for (const auto& [text, art] : uncoveredTexts(engine.stage)) {
    const TextContrast c = measureContrast(*text, *shown, renderer.letterbox(engine.stage), [&] {
      auto frame = drawFrame(engine, window, renderer);
      // Once false it stays false, so a later good redraw cannot hide an earlier failure.
      drawn = drawn && frame.has_value();
      // A failed read hands back a copy of the baseline, so that the measurement still gets an
      // image of the right size; its result is thrown away below.
      return frame ? std::move(*frame) : PixelImage{shown->width, shown->height, shown->rgb};
    });
    std::string line = text->text();
    // Keeps each text on one row of the tab-separated output: "Play\nagain" is written as "Play
    // again".
    std::replace(line.begin(), line.end(), '\n', ' ');
    out << c.worst << '\t' << (text->name().empty() ? "-" : text->name()) << '\t'
        << (art ? art->file() : "-") << '\t' << line << '\n';
  }
  // One failed redraw drops every row, so the file is not touched.
  if (!drawn) return false;
  // Appended whole once measured: an ofstream would wait for a reader on a FIFO.
  if (const std::string problem = writeRegularFile(file, out.str(), WriteMode::append);
      !problem.empty()) {
    std::cerr << "cannot write " << file << ": " << problem << '\n';
    return false;
  }
  return true;
}

}  // namespace

std::optional<ParsedScript> loadScript(const std::string& file, std::ostream& errors) {
  BoundedRead read = readBoundedFile(file, kMaxScriptBytes);
  if (read.problem != ReadProblem::none) {
    errors << "cannot read script " << file << ": " << describe(read.problem, kMaxScriptBytes)
           << '\n';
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
  // With no draw hook, the host reports a frame as drawn to the stage after each step instead.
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
  hooks.contrast = [&](const std::string& file) {
    const bool written = appendContrasts(file, engine, window, renderer);
    if (shown) window.present();
    return written;
  };
  // The hooks refer to locals such as the translator, which are declared before the host and so
  // outlive it.
  VirtualClockHost host(engine, engine.config.framesPerSecond, std::move(hooks));
  return runScript(script, host, std::cerr);
}

}  // namespace platform::sdl
