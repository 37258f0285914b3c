#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class FontLibrary;

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

// Lines of text rasterised at the pixel size they are shown at, kept between frames. Lines
// not drawn in a frame are let go once the cache grows large (a counter that changes every
// second would otherwise pile up textures).
class TextTextures {
 public:
  TextTextures(SDL_Renderer* renderer, const FontLibrary& fonts)
      : renderer_(renderer), fonts_(fonts) {}
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // `rgb` is 0xRRGGBB. A texture of null for an empty line or a font that cannot be opened.
  TextTexture get(const std::string& font, int pixelSize, const std::string& line,
                  std::uint32_t rgb);
  // Ends a frame: drops the lines it did not draw if there are many.
  void endFrame();
  void clear();

 private:
  using Key = std::tuple<std::string, int, std::string, std::uint32_t>;
  struct Entry {
    TextTexture text;
    unsigned long lastFrame = 0;
  };

  TextTexture render(const std::string& font, int pixelSize, const std::string& line,
                     std::uint32_t rgb) const;

  SDL_Renderer* renderer_;
  const FontLibrary& fonts_;
  std::map<Key, Entry> entries_;
  unsigned long frame_ = 0;
};

}  // namespace platform::sdl
