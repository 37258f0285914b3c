// A rounded rectangle as drawn: every pixel's opacity is its share inside the shape, whether
// the shape is one texture or its corners stretched in nine pieces; checked against that share
// pixel by pixel, over an opaque background.
#include "platform/sdl/render/shape_textures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

// One colour channel of `shape` at opacity `a` over `ground`.
int blended(Uint32 ground, Uint32 shape, double a, int shift) {
  const double g = (ground >> shift) & 0xFF, s = (shape >> shift) & 0xFF;
  return static_cast<int>(std::lround(g + (s - g) * a));
}

TEST(ShapeTextures, EveryPixelIsItsShareOfTheShape) {
  constexpr Uint32 kGround = 0xFF0AC85Au, kShape = 0xC0123456u;
  // Wide and tall, no corners, corners as large as the shape allows, too small for an inside
  // to fill at once; then shapes large enough to be drawn from their corners, with straight
  // edges long and short, and one as wide as its corners and middle column.
  // A stage's rectangles lie on fractions of a pixel: the pieces must still meet.
  for (const Shape shape :
       {Shape{40, 12, 5}, Shape{13, 37, 6}, Shape{30, 20, 0}, Shape{24, 24, 12}, Shape{3, 3, 1},
        Shape{9, 40, 20}, Shape{200, 120, 25}, Shape{64, 300, 8}, Shape{50, 50, 0},
        Shape{16, 90, 6}, Shape{120, 120, 60}})
    for (const float offset : {0.0f, 0.3f}) {
      SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) + " r " +
                   std::to_string(shape.radius) + " at " + std::to_string(offset));
      SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, shape.width, shape.height, 32,
                                                           SDL_PIXELFORMAT_ARGB8888);
      ASSERT_NE(target, nullptr);
      SDL_FillRect(target, nullptr, kGround);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
      ASSERT_NE(renderer, nullptr);
      {
        platform::sdl::ShapeTextures shapes(renderer);
        // Textures are held for rectangles a shared_ptr owns, as the stage's are.
        const auto owner = std::make_shared<platform::RoundedRect>(platform::Size{1, 1}, 1);
        const SDL_FRect dest{offset, offset, static_cast<float>(shape.width) - offset,
                             static_cast<float>(shape.height) - offset};
        ASSERT_TRUE(
            shapes.draw(*owner, dest, {shape.width, shape.height}, shape.radius, kShape, 255));
        SDL_RenderPresent(renderer);
      }
      const double hw = shape.width / 2.0, hh = shape.height / 2.0;
      const double r = std::min({static_cast<double>(shape.radius), hw, hh});
      int wrong = 0;
      for (int y = 0; y < shape.height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(target->pixels) + y * target->pitch);
        for (int x = 0; x < shape.width; ++x) {
          const double a = expectedCoverage(x + 0.5 - hw, y + 0.5 - hh, hw, hh, r) * 0xC0 / 255;
          for (const int shift : {0, 8, 16}) {
            // The renderer blends in whole steps of 1/255.
            const int got = static_cast<int>((row[x] >> shift) & 0xFF);
            const int expected = blended(kGround, kShape, a, shift);
            if (std::abs(got - expected) > 2 && wrong++ < 3) {
              ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << row[x]
                            << " where the channel at bit " << std::dec << shift << " should be "
                            << expected;
            }
          }
        }
      }
      EXPECT_EQ(wrong, 0);
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(target);
    }
}

TEST(ShapeTextures, ALargeShapeIsMadeFromItsCornersAlone) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 900, 1600, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    platform::sdl::ShapeTextures shapes(renderer);
    const auto panel = std::make_shared<platform::RoundedRect>(platform::Size{1, 1}, 1);
    const auto other = std::make_shared<platform::RoundedRect>(platform::Size{1, 1}, 1);
    ASSERT_TRUE(shapes.draw(*panel, {0, 0, 900, 1600}, {900, 1600}, 34, 0xB3000000u, 255));
    // Another size with the same corners and colour shares the texture.
    ASSERT_TRUE(shapes.draw(*other, {10, 10, 400, 300}, {400, 300}, 34, 0xB3000000u, 255));
    EXPECT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes.pixelsHeld(), 71 * 71);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
