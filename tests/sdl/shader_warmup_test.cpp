// The shader warm-up draws each kind once into a target of its own: the frame on the screen is
// left as it was, and so is the renderer's target.
#include "platform/sdl/render/shader_warmup.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform::sdl {
namespace {

TEST(ShaderWarmUp, DrawsEveryKindOnceAndNeverOntoTheScreen) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(screen, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
  ASSERT_NE(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 200, 10, 10, 255);
  SDL_RenderClear(renderer);
  SDL_RenderFlush(renderer);
  const std::vector<std::uint32_t> frame(static_cast<std::uint32_t*>(screen->pixels),
                                         static_cast<std::uint32_t*>(screen->pixels) + 16 * 16);
  {
    ShaderWarmUp warmUp(renderer);
    int pieces = 1;
    while (warmUp.next()) ++pieces;
    EXPECT_EQ(pieces, 3) << "a solid fill and the two texture formats, one a call";
    EXPECT_FALSE(warmUp.next()) << "nothing is drawn twice";
  }
  EXPECT_EQ(SDL_GetRenderTarget(renderer), nullptr);
  SDL_RenderFlush(renderer);
  const std::vector<std::uint32_t> after(static_cast<std::uint32_t*>(screen->pixels),
                                         static_cast<std::uint32_t*>(screen->pixels) + 16 * 16);
  EXPECT_EQ(after, frame) << "the warm-up drew onto the screen";
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(screen);
}

}  // namespace
}  // namespace platform::sdl
