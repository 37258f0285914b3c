/*
 * Loads a play script from a file stream and runs it through a FrameScriptHost. The host reaches
 * the window through three hooks: one takes pending events, one draws, and one saves a screenshot.
 * The draw hook exists only for a shown window and skips frames in which the stage has not
 * changed, going by its revision number.
 */
#include "platform/sdl/script_run.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "platform/sdl/event_translator.h"
#include "platform/sdl/frame_script_host.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/stage_renderer.h"

namespace platform::sdl {

namespace {

// The script drives the pointer: only quitting and lost textures are taken from the window.
bool pumpEvents(EventTranslator& translator, SdlWindow& window, StageRenderer& renderer) {
  SDL_Event event;
  bool keepGoing = true;
  // The queue is emptied even after a quit, so a device reset waiting behind it still reaches the
  // renderer.
  while (SDL_PollEvent(&event)) {
    const InputEvent input = translator.translate(event, window.outputSize(), window.windowSize());
    if (input.kind == InputKind::Quit) keepGoing = false;
    if (input.kind == InputKind::DeviceReset) renderer.deviceReset();
  }
  return keepGoing;
}

bool saveFrame(const std::string& file, Engine& engine, SdlWindow& window,
               StageRenderer& renderer) {
  renderer.draw(engine.stage);
  const auto image = readPixels(window.renderer(), std::cerr);
  // A frame that could not be read back gives false and no file is written.
  return image && savePng(*image, file, std::cerr);
}

}  // namespace

std::optional<ParsedScript> loadScript(const std::string& file, std::ostream& errors) {
  std::ifstream in(file);
  if (!in) {
    errors << "cannot read script " << file << ": " << std::strerror(errno) << '\n';
    return std::nullopt;
  }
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
  unsigned long drawnRevision = 0;
  // Needed beside the revision: a stage still at revision 0 would match the starting value and its
  // first frame would never be drawn.
  bool drawnOnce = false;
  FrameScriptHost::Hooks hooks;
  hooks.pump = [&] { return pumpEvents(translator, window, renderer); };
  if (shown) {
    hooks.drawFrame = [&] {
      // If revision 7 was drawn last, calls do nothing until the stage reports another number.
      if (drawnOnce && engine.stage.revision() == drawnRevision) return;
      renderer.draw(engine.stage);
      window.present();
      drawnRevision = engine.stage.revision();
      drawnOnce = true;
    };
  }
  hooks.screenshot = [&](const std::string& file) {
    const bool saved = saveFrame(file, engine, window, renderer);
    // The back buffer now holds this frame; show it rather than leave a stale one.
    if (shown) window.present();
    return saved;
  };
  // The hooks use the translator and the revision counters by reference, so those must stay
  // declared ahead of the host.
  FrameScriptHost host(engine, engine.config.framesPerSecond, std::move(hooks));
  return runScript(script, host, std::cerr);
}

}  // namespace platform::sdl
