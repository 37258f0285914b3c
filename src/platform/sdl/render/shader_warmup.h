#pragma once

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

// SDL's OpenGL renderers compile and link a shader program the first time a kind of draw is
// used, which in a browser takes tens of milliseconds inside whatever frame first needs it (a
// screen change). This makes them ahead, one kind a call: a solid fill, and a texture of each
// pixel format the stage's textures take (texts and shapes, images from a page's decoder),
// each drawn into a small target texture of its own, never onto the screen. With that target
// (ABGR8888) the renderer picks the same programs for these formats as on the screen.
class ShaderWarmUp {
 public:
  explicit ShaderWarmUp(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ShaderWarmUp();
  ShaderWarmUp(const ShaderWarmUp&) = delete;
  ShaderWarmUp& operator=(const ShaderWarmUp&) = delete;

  // Draws the next kind; false once none is left.
  bool next();

 private:
  void draw(int kind);

  SDL_Renderer* renderer_;
  SDL_Texture* target_ = nullptr;
  int next_ = 0;
};

}  // namespace platform::sdl
