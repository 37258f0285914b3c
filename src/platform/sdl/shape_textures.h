#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "platform/services/system_services.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {
class RoundedRect;
}

namespace platform::sdl {

// Each rounded rectangle as an anti-aliased texture at the pixel size it is shown at, in its
// own colour and opacity, made again only when one of those changes; only the opacity of
// the groups above it (a fade) is applied as it is drawn. An unmodulated copy costs far less
// than filling the shape's triangles every frame, above all in the software renderer. Kept
// while the rectangle is on the stage.
class ShapeTextures {
 public:
  explicit ShapeTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ShapeTextures();
  ShapeTextures(const ShapeTextures&) = delete;
  ShapeTextures& operator=(const ShapeTextures&) = delete;

  // Null when the texture cannot be made (the caller then fills the triangles).
  // `argb` is 0xAARRGGBB.
  SDL_Texture* get(const RoundedRect& owner, PixelSize size, int radius, std::uint32_t argb);
  void keepOnly(const std::set<const RoundedRect*>& live);
  void clear();

 private:
  struct Entry {
    PixelSize size;
    int radius = 0;
    std::uint32_t argb = 0;
    SDL_Texture* texture = nullptr;
  };

  SDL_Texture* make(PixelSize size, int radius, std::uint32_t argb) const;

  SDL_Renderer* renderer_;
  std::map<const RoundedRect*, Entry> entries_;
};

}  // namespace platform::sdl
