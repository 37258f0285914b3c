#pragma once

#include <string>

#include "platform/services/system_services.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform::sdl {

struct WindowOptions {
  std::string title;
  PixelSize size{450, 800};
  bool visible = true;
  // The software renderer draws the same pixels everywhere; scripted runs ask for it.
  bool software = false;
};

// The window and its renderer, with the video subsystem they need. Throws
// std::runtime_error when SDL cannot make them.
class SdlWindow {
 public:
  explicit SdlWindow(const WindowOptions& options);
  // The window alone, its renderer to come from addRenderer: a page makes each in a task of
  // its own, both being among its longest.
  struct WithoutRenderer {};
  SdlWindow(const WindowOptions& options, WithoutRenderer);
  // On a window made without one (once it has one, nothing); throws as the constructor does.
  // Until then the window has no output size.
  void addRenderer();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  unsigned int id() const;
  // Drawing pixels; larger than the window's size on a high-density screen.
  PixelSize outputSize() const;
  // In the units of mouse events.
  PixelSize windowSize() const;
  void present();

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
};

}  // namespace platform::sdl
