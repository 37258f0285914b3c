#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {
class Text;
}

namespace platform::sdl {

class FontLibrary;

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

// Each text object's lines rasterised at the pixel size they are shown at: once per object,
// and again only when what it shows (lines, face, pixel size, colour, outline) changes. Kept
// while the object is on the stage. An outlined line is the glyphs laid over their rim, in one
// texture that much larger on every side.
class TextTextures {
 public:
  struct Look {
    std::string font;
    int pixelSize = 0;
    std::vector<std::string> lines;
    std::uint32_t rgb = 0;  // 0xRRGGBB
    int outlinePixels = 0;  // 0: none
    std::uint32_t outlineRgb = 0;

    bool operator==(const Look&) const = default;
  };

  TextTextures(SDL_Renderer* renderer, const FontLibrary& fonts)
      : renderer_(renderer), fonts_(fonts) {}
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // One texture per line, null for an empty line or a font that cannot be opened.
  const std::vector<TextTexture>& get(const Text& owner, const Look& look);
  // Frees the lines of text objects not in `live` (gone from the stage).
  void keepOnly(const std::set<const Text*>& live);
  void clear();
  // Lines rasterised so far: the test seam for "once per change".
  unsigned long renders() const { return renders_; }
  // Text objects whose lines are held.
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Look look;
    std::vector<TextTexture> lines;
  };

  TextTexture render(const Look& look, const std::string& line);
  // The line in the look's colour, laid over its rim when it has one; null after reporting why
  // it cannot be drawn.
  SDL_Surface* rasterise(const Look& look, const std::string& line) const;
  static void release(Entry& entry);

  SDL_Renderer* renderer_;
  const FontLibrary& fonts_;
  std::map<const Text*, Entry> entries_;
  unsigned long renders_ = 0;
};

}  // namespace platform::sdl
