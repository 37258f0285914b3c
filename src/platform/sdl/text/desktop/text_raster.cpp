// The desktop draws each line with SDL_ttf, the rim from an outlined instance of the face.
#include <SDL.h>
#include <SDL_ttf.h>

#include <iostream>

#include "platform/sdl/text/font_library.h"
#include "platform/sdl/text/text_textures.h"

namespace platform::sdl {

namespace {

SDL_Color opaque(std::uint32_t rgb) {
  return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
          255};
}

SDL_Surface* renderLine(void* font, const std::string& line, std::uint32_t rgb) {
  if (!font) return nullptr;
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font), line.c_str(), opaque(rgb));
  if (!surface) std::cerr << "cannot draw text \"" << line << "\": " << TTF_GetError() << '\n';
  return surface;
}

}  // namespace

SDL_Surface* TextTextures::rasterise(const Look& look, const std::string& line) const {
  SDL_Surface* glyphs = renderLine(fonts_.open(look.font, look.pixelSize), line, look.rgb);
  if (!glyphs || look.outlinePixels <= 0) return glyphs;
  SDL_Surface* rim =
      renderLine(fonts_.open(look.font, look.pixelSize, look.outlinePixels), line, look.outlineRgb);
  if (!rim) return glyphs;  // the bare glyphs rather than nothing
  // The rim's surface is larger by the outline on every side: the glyphs go in its middle.
  SDL_Rect at{(rim->w - glyphs->w) / 2, (rim->h - glyphs->h) / 2, glyphs->w, glyphs->h};
  SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
  const bool laid = SDL_BlitSurface(glyphs, nullptr, rim, &at) == 0;
  SDL_FreeSurface(laid ? glyphs : rim);
  return laid ? rim : glyphs;
}

}  // namespace platform::sdl
