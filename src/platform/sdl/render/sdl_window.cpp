#include "platform/sdl/render/sdl_window.h"

#include <SDL.h>

#include <stdexcept>

#include "platform/sdl/render/display_choice.h"

namespace platform::sdl {

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

SDL_Renderer* makeRenderer(SDL_Window* window, bool software) {
  if (!software) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) return r;
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) : SdlWindow(options, WithoutRenderer{}) {
  addRenderer();  // constructed already: a failure here closes the window in the destructor
}

SdlWindow::SdlWindow(const WindowOptions& options, WithoutRenderer) : software_(options.software) {
  const bool driverNamed = displayChosenOutside();
  if (options.visible && !driverNamed && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    throw std::runtime_error(
        "cannot reach a display: neither DISPLAY nor WAYLAND_DISPLAY is set (or name a driver in "
        "SDL_VIDEODRIVER)");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("cannot start SDL video");
  // With no display answering SDL falls back to drawing offscreen: a window that no one could
  // see, tap or close. Only a driver asked for by name is taken as meant.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (options.visible && !driverNamed && driver &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(std::string("cannot reach a display (") +
                             (SDL_getenv("DISPLAY") ? "DISPLAY=" : "WAYLAND_DISPLAY=") +
                             SDL_getenv(SDL_getenv("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY") +
                             ")");
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  const auto open = [&](Uint32 with) {
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            options.size.width, options.size.height, flags | with);
  };
  // Made for OpenGL from the start: SDL makes a window again for a renderer that needs what it
  // lacks (in a page, resizing the canvas and its WebGL context four times). A driver without
  // OpenGL still gets a window, made as before.
  if (!options.software) window_ = open(SDL_WINDOW_OPENGL);
  if (!window_) window_ = open(0);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    fail("cannot open a window");
  }
}

void SdlWindow::addRenderer() {
  if (renderer_) return;
  // Vsync would tie the loop to the display; it keeps its own frame rate.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  renderer_ = makeRenderer(window_, software_);
  if (!renderer_) fail("cannot make a renderer");
}

SdlWindow::~SdlWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

unsigned int SdlWindow::id() const {
  return SDL_GetWindowID(window_);
}

PixelSize SdlWindow::outputSize() const {
  PixelSize size;
  SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
  return size;
}

PixelSize SdlWindow::windowSize() const {
  PixelSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  return size;
}

void SdlWindow::present() {
  SDL_RenderPresent(renderer_);
}

}  // namespace platform::sdl
