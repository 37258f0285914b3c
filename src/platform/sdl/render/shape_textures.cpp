#include "platform/sdl/render/shape_textures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/display/display_nodes.h"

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

// The corners of a shape of radius `radius` fit in a square this many pixels a side, whose
// middle row and column lie where the opacity no longer depends on the distance along an edge.
int cornerPixels(int radius) {
  return std::max(radius, 0) + 1;
}

}  // namespace

ShapeTextures::~ShapeTextures() {
  clear();
}

bool ShapeTextures::draw(const RoundedRect& owner, const SDL_FRect& dest, PixelSize size,
                         int radius, std::uint32_t argb, std::uint8_t above) {
  if (size.width <= 0 || size.height <= 0) return false;
  const int radiusUsed = std::clamp(radius, 0, std::min(size.width, size.height) / 2);
  const int corner = cornerPixels(radiusUsed);
  const int side = 2 * corner + 1;
  const bool sliced = size.width > side && size.height > side;
  SDL_Texture* texture = get(owner, sliced ? Look{side, side, radiusUsed, argb}
                                           : Look{size.width, size.height, radius, argb});
  if (!texture) return false;
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, above);
  // On whole pixels, the texture (or its corners) copied pixel for pixel; pieces placed by
  // fractions would meet on a seam where a renderer rounds each one's own edges.
  const int left = static_cast<int>(std::lround(dest.x));
  const int top = static_cast<int>(std::lround(dest.y));
  if (!sliced) {
    const SDL_Rect whole{left, top, size.width, size.height};
    SDL_RenderCopy(renderer_, texture, nullptr, &whole);
    return true;
  }
  // Source and destination edges of the three columns and three rows.
  const int from[4] = {0, corner, corner + 1, side};
  const int xs[4] = {left, left + corner, left + size.width - corner, left + size.width};
  const int ys[4] = {top, top + corner, top + size.height - corner, top + size.height};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const SDL_Rect part{from[column], from[row], from[column + 1] - from[column],
                          from[row + 1] - from[row]};
      const SDL_Rect to{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      SDL_RenderCopy(renderer_, texture, &part, &to);
    }
  }
  return true;
}

SDL_Texture* ShapeTextures::get(const RoundedRect& owner, const Look& look) {
  Owner key = owner.weak_from_this();
  if (key.expired()) return nullptr;
  const auto held = owners_.find(key);
  if (held == owners_.end() || held->second < look || look < held->second) {
    auto [shared, added] = textures_.try_emplace(look);
    if (added) shared->second.texture = make(look);
    ++shared->second.users;
    if (held == owners_.end()) {
      owners_.emplace(std::move(key), look);
    } else {
      release(std::exchange(held->second, look));
    }
  }
  return textures_.at(look).texture;
}

void ShapeTextures::release(const Look& look) {
  const auto shared = textures_.find(look);
  if (shared == textures_.end() || --shared->second.users > 0) return;
  if (shared->second.texture) SDL_DestroyTexture(shared->second.texture);
  textures_.erase(shared);
}

void ShapeTextures::keepOnly(const std::set<const RoundedRect*>& live) {
  for (auto it = owners_.begin(); it != owners_.end();) {
    // Locked, the pointer is the live object's own: no other can share its address.
    const auto owner = it->first.lock();
    if (owner && live.contains(static_cast<const RoundedRect*>(owner.get()))) {
      ++it;
      continue;
    }
    release(it->second);
    it = owners_.erase(it);
  }
}

std::size_t ShapeTextures::pixelsHeld() const {
  std::size_t pixels = 0;
  for (const auto& [look, shared] : textures_) {
    if (shared.texture) pixels += static_cast<std::size_t>(look.width) * look.height;
  }
  return pixels;
}

void ShapeTextures::clear() {
  for (const auto& [look, shared] : textures_) {
    if (shared.texture) SDL_DestroyTexture(shared.texture);
  }
  textures_.clear();
  owners_.clear();
}

SDL_Texture* ShapeTextures::make(const Look& look) const {
  const PixelSize size{look.width, look.height};
  const int radius = look.radius;
  const std::uint32_t argb = look.argb;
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
