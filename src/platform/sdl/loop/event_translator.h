#pragma once

#include <cstdint>
#include <optional>

#include "platform/sdl/loop/input_event.h"
#include "platform/services/system_services.h"

union SDL_Event;

namespace platform::sdl {

// Turns SDL events into the game's: one pointer, from the left mouse button or the first
// finger down (a second finger, or the mouse while a finger is down and the other way round,
// is ignored meanwhile), in output pixels.
class EventTranslator {
 public:
  // `output` is the renderer's size in pixels, `window` the window's in mouse units.
  InputEvent translate(const SDL_Event& event, PixelSize output, PixelSize window);
  // Forgets the pointer held down (its touch was cancelled): its release is then ignored.
  void reset();

 private:
  InputEvent mouse(const SDL_Event& event, PixelSize output, PixelSize window);
  InputEvent finger(const SDL_Event& event, PixelSize output);

  bool mouseHeld_ = false;
  std::optional<std::int64_t> finger_;
};

}  // namespace platform::sdl
