// A rounded rectangle's texture: every pixel's opacity is its share inside the shape, with
// the inside of each row filled at once; checked against that share pixel by pixel.
#include "platform/sdl/shape_textures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/display/display_nodes.h"

namespace {

// The share of the pixel centred at (x, y) inside the shape, from its signed distance.
double expectedCoverage(double x, double y, double hw, double hh, double r) {
  const double qx = std::abs(x) - (hw - r), qy = std::abs(y) - (hh - r);
  const double distance =
      std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
  return std::clamp(0.5 - distance, 0.0, 1.0);
}

struct Shape {
  int width, height, radius;
};

TEST(ShapeTextures, EveryPixelIsItsShareOfTheShape) {
  // Wide and tall, no corners, corners as large as the shape allows, and too small for an
  // inside to fill at once.
  for (const Shape shape : {Shape{40, 12, 5}, Shape{13, 37, 6}, Shape{30, 20, 0}, Shape{24, 24, 12},
                            Shape{3, 3, 1}, Shape{9, 40, 20}}) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) + " r " +
                 std::to_string(shape.radius));
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, shape.width, shape.height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
      platform::sdl::ShapeTextures shapes(renderer);
      const platform::RoundedRect owner({1, 1}, 1);
      SDL_Texture* texture =
          shapes.get(owner, {shape.width, shape.height}, shape.radius, 0xC0123456u);
      ASSERT_NE(texture, nullptr);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);  // the texture's own pixels
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    }
    const double hw = shape.width / 2.0, hh = shape.height / 2.0;
    const double r = std::min({static_cast<double>(shape.radius), hw, hh});
    int wrong = 0;
    for (int y = 0; y < shape.height; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target->pixels) +
                                                        y * target->pitch);
      for (int x = 0; x < shape.width; ++x) {
        const double a = expectedCoverage(x + 0.5 - hw, y + 0.5 - hh, hw, hh, r);
        const Uint32 expected = (static_cast<Uint32>(std::lround(a * 0xC0)) << 24) | 0x123456u;
        if (row[x] != expected && wrong++ < 3) {
          ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << row[x]
                        << " instead of " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
}

}  // namespace
