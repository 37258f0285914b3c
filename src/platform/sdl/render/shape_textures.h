#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "platform/services/system_services.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {
class DisplayObject;
class RoundedRect;
}  // namespace platform

namespace platform::sdl {

// Rounded rectangles as anti-aliased textures, in their own colour and opacity; only the
// opacity of the groups above (a fade) is applied as they are drawn. Copies cost far less than
// filling the shape's triangles every frame, above all in the software renderer.
//
// A shape's texture holds only its four corners around a middle row and column, and is drawn
// in nine pieces, the middle ones stretched: inside its straight edges a rectangle's opacity
// changes across the edge only. A full-screen panel is then a few thousand pixels to make and
// upload, not millions. Shapes too small for that are one texture at their own size.
//
// A texture is keyed by what it is made from (size, radius, colour and opacity), so a change
// of any of them shows in the next frame, and rectangles that look alike share one. Each
// rectangle holds its look until it leaves the stage or is freed; a texture goes with the last
// rectangle holding it. A rectangle is known by a weak reference, never by its address alone,
// so a new object cannot inherit what a freed one held.
class ShapeTextures {
 public:
  explicit ShapeTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ShapeTextures();
  ShapeTextures(const ShapeTextures&) = delete;
  ShapeTextures& operator=(const ShapeTextures&) = delete;

  // Draws `owner` over `dest` (pixels; `size` is `dest` rounded to whole pixels), `argb`
  // 0xAARRGGBB, under the groups' opacity `above` (0-255). False, with nothing drawn, when no
  // texture can be made or no shared_ptr owns the rectangle: the caller then fills the
  // triangles.
  bool draw(const RoundedRect& owner, const SDL_FRect& dest, PixelSize size, int radius,
            std::uint32_t argb, std::uint8_t above);
  // Lets go of what rectangles not in `live` (gone from the stage) held.
  void keepOnly(const std::set<const RoundedRect*>& live);
  void clear();
  // Textures held, and their pixels, for tests.
  std::size_t size() const { return textures_.size(); }
  std::size_t pixelsHeld() const;

 private:
  struct Look {
    int width = 0, height = 0, radius = 0;
    std::uint32_t argb = 0;
    bool operator<(const Look& other) const {
      return std::tie(width, height, radius, argb) <
             std::tie(other.width, other.height, other.radius, other.argb);
    }
  };
  struct Shared {
    SDL_Texture* texture = nullptr;
    int users = 0;
  };
  using Owner = std::weak_ptr<const DisplayObject>;

  SDL_Texture* get(const RoundedRect& owner, const Look& look);
  SDL_Texture* make(const Look& look) const;
  void release(const Look& look);

  SDL_Renderer* renderer_;
  std::map<Look, Shared> textures_;
  std::map<Owner, Look, std::owner_less<Owner>> owners_;
};

}  // namespace platform::sdl
