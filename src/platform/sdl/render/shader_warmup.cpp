/*
 * Draws one throwaway pixel for each entry of kKinds, one entry a call of next. The target texture
 * is made on the first call, kept between calls and freed with the last entry, or by the
 * destructor if the calls stop early.
 */
#include "platform/sdl/render/shader_warmup.h"

#include <SDL.h>

#include <array>
#include <cstdint>

namespace platform::sdl {

namespace {

// The kinds of draw, by the texture's format; 0 for a solid fill.
constexpr std::array<Uint32, 3> kKinds{0, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888};

}  // namespace

ShaderWarmUp::~ShaderWarmUp() {
  if (target_) SDL_DestroyTexture(target_);
}

bool ShaderWarmUp::next() {
  if (next_ >= static_cast<int>(kKinds.size())) return false;
  if (!target_) {
    target_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
  }
  // Without a target the kind is skipped but still counted, so a caller that repeats until false
  // is done after three calls at the latest.
  if (target_) draw(next_);
  ++next_;
  if (next_ < static_cast<int>(kKinds.size())) return true;
  if (target_) SDL_DestroyTexture(target_);
  target_ = nullptr;
  return false;
}

void ShaderWarmUp::draw(int kind) {
  // Remembered and put back at the end, because the target is renderer state that the next frame
  // would otherwise inherit.
  SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, target_) != 0) return;
  const Uint32 format = kKinds[static_cast<std::size_t>(kind)];
  SDL_Texture* texture = nullptr;
  if (format == 0) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 128);
    SDL_RenderFillRect(renderer_, nullptr);
  } else if ((texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, 1, 1))) {
    const std::uint32_t pixel = 0xFFFFFFFF;
    SDL_UpdateTexture(texture, nullptr, &pixel, sizeof pixel);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
  }
  SDL_RenderFlush(renderer_);  // the program is made here, not in the next frame
  SDL_SetRenderTarget(renderer_, screen);
  if (texture) SDL_DestroyTexture(texture);
}

}  // namespace platform::sdl
