#include "platform/sdl/shape_textures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

// How much of the pixel centred at (x, y) lies inside a box of half-size (hw, hh) with
// corners of radius r, centred on the origin: by the signed distance to its edge.
double coverage(double x, double y, double hw, double hh, double r) {
  const double qx = std::abs(x) - (hw - r), qy = std::abs(y) - (hh - r);
  const double distance =
      std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
  return std::clamp(0.5 - distance, 0.0, 1.0);
}

}  // namespace

ShapeTextures::~ShapeTextures() {
  clear();
}

SDL_Texture* ShapeTextures::get(const RoundedRect& owner, PixelSize size, int radius,
                                std::uint32_t argb) {
  if (size.width <= 0 || size.height <= 0) return nullptr;
  Entry& entry = entries_[&owner];
  if (entry.texture && entry.size.width == size.width && entry.size.height == size.height &&
      entry.radius == radius)
    return entry.texture;
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry = {size, radius, argb, make(size, radius, argb)};
  return entry.texture;
}

void ShapeTextures::keepOnly(const std::set<const RoundedRect*>& live) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (live.contains(it->first)) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = entries_.erase(it);
  }
}

void ShapeTextures::clear() {
  for (const auto& [owner, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  entries_.clear();
}

SDL_Texture* ShapeTextures::make(PixelSize size, int radius, std::uint32_t argb) const {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  const double hw = size.width / 2.0, hh = size.height / 2.0;
  const double r = std::clamp(static_cast<double>(radius), 0.0, std::min(hw, hh));
  const double opacity = static_cast<double>(argb >> 24);
  const Uint32 rgb = argb & 0xFFFFFFu;
  // Columns whose centres lie at least r + 1 inside both side edges all have the coverage
  // of the row's middle (the distance there depends on the row alone): one value fills them,
  // and only the columns near the sides are worked out pixel by pixel. A full-screen panel
  // is millions of pixels.
  const int inner = static_cast<int>(std::ceil(r + 0.5));
  const int outer = static_cast<int>(std::floor(size.width - r - 1.5));
  auto pixel = [&](int x, double py) {
    const double a = coverage(x + 0.5 - hw, py, hw, hh, r);
    return (static_cast<Uint32>(std::lround(a * opacity)) << 24) | rgb;
  };
  for (int y = 0; y < size.height; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    const double py = y + 0.5 - hh;
    if (inner > outer) {
      for (int x = 0; x < size.width; ++x) row[x] = pixel(x, py);
      continue;
    }
    for (int x = 0; x < inner; ++x) row[x] = pixel(x, py);
    std::fill(row + inner, row + outer + 1, pixel(inner, py));
    for (int x = outer + 1; x < size.width; ++x) row[x] = pixel(x, py);
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace platform::sdl
