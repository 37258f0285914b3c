/*
 * Turns one SDL event at a time into at most one InputEvent, most by a fixed mapping, mouse and
 * finger events by what is held between calls. A press is taken only while neither the left button
 * nor a finger is held; it records the holder, and later moves and releases count only for that
 * holder. Whatever the loop has no use for comes back as the default event, kind None.
 */
#include "platform/sdl/loop/event_translator.h"

#include <SDL.h>

#include "platform/sdl/loop/touch_cancels.h"

namespace platform::sdl {

namespace {

InputEvent windowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      return {InputKind::Pause, {}};
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      return {InputKind::Resume, {}};
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return {InputKind::Redraw, {}};
    case SDL_WINDOWEVENT_CLOSE:
      return {InputKind::Quit, {}};
    default:
      return {};
  }
}

InputEvent keyEvent(const SDL_KeyboardEvent& e) {
  if (e.keysym.sym == SDLK_ESCAPE || e.keysym.sym == SDLK_AC_BACK) return {InputKind::Quit, {}};
  return {};
}

// Output pixels per window unit: 1600 pixels over 800 units give 2.0. A window of no size gives
// 1.0, which avoids dividing by zero.
double ratio(int pixels, int units) {
  return units > 0 ? static_cast<double>(pixels) / units : 1.0;
}

}  // namespace

InputEvent EventTranslator::translate(const SDL_Event& event, PixelSize output, PixelSize window) {
  switch (event.type) {
    case SDL_QUIT:
      return {InputKind::Quit, {}};
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return {InputKind::Pause, {}};
    case SDL_APP_DIDENTERFOREGROUND:
      return {InputKind::Resume, {}};
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      return {InputKind::DeviceReset, {}};
    case SDL_WINDOWEVENT:
      return windowEvent(event.window);
    case SDL_KEYDOWN:
      return keyEvent(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      return mouse(event, output, window);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return finger(event, output);
    default:
      return {};
  }
}

void EventTranslator::reset() {
  mouseHeld_ = false;
  finger_.reset();
}

InputEvent EventTranslator::mouse(const SDL_Event& event, PixelSize output, PixelSize window) {
  const double kx = ratio(output.width, window.width), ky = ratio(output.height, window.height);
  if (event.type == SDL_MOUSEMOTION) {
    // SDL also makes mouse events out of touches, marked with this id; finger() handles the touch
    // itself, so taking both would count it twice.
    if (!mouseHeld_ || event.motion.which == SDL_TOUCH_MOUSEID) return {};
    return {InputKind::Move, {event.motion.x * kx, event.motion.y * ky}};
  }
  const SDL_MouseButtonEvent& b = event.button;
  if (b.button != SDL_BUTTON_LEFT || b.which == SDL_TOUCH_MOUSEID) return {};
  const Point at{b.x * kx, b.y * ky};
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    if (mouseHeld_ || finger_) return {};
    mouseHeld_ = true;
    return {InputKind::Press, at};
  }
  // The press was refused, or forgotten by reset(), so this release has nothing to end.
  if (!mouseHeld_) return {};
  mouseHeld_ = false;
  return {InputKind::Release, at};
}

InputEvent EventTranslator::finger(const SDL_Event& event, PixelSize output) {
  const SDL_TouchFingerEvent& f = event.tfinger;
  // SDL gives finger positions as fractions of the window, so 0.5 across an output 1080 pixels
  // wide is 540; no window size is needed.
  const Point at{f.x * output.width, f.y * output.height};
  if (event.type == SDL_FINGERDOWN) {
    if (finger_ || mouseHeld_) return {};
    finger_ = f.fingerId;
    return {InputKind::Press, at};
  }
  // Asked of every finger that goes up, the game's or another, so that none is left noted.
  const bool cancelled = event.type == SDL_FINGERUP && fingerWasCancelled(f.fingerId);
  if (!finger_ || *finger_ != f.fingerId) return {};
  if (event.type == SDL_FINGERMOTION) return {InputKind::Move, at};
  // Lifted or cancelled, the finger is let go, so that the next press can be taken.
  finger_.reset();
  return {cancelled ? InputKind::Cancel : InputKind::Release, at};
}

}  // namespace platform::sdl
