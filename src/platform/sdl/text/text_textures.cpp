#include "platform/sdl/text/text_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <iostream>

#include "platform/sdl/text/font_library.h"

namespace platform::sdl {

TextTextures::~TextTextures() {
  clear();
}

const std::vector<TextTexture>& TextTextures::get(const Text& owner, const Look& look) {
  Entry& entry = entries_[&owner];
  if (entry.look == look && entry.lines.size() == look.lines.size()) return entry.lines;
  release(entry);
  entry.look = look;
  for (const std::string& line : look.lines) {
    entry.lines.push_back(render(look, line));
  }
  return entry.lines;
}

void TextTextures::keepOnly(const std::set<const Text*>& live) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (live.contains(it->first)) {
      ++it;
      continue;
    }
    release(it->second);
    it = entries_.erase(it);
  }
}

void TextTextures::clear() {
  for (auto& [owner, entry] : entries_) release(entry);
  entries_.clear();
}

void TextTextures::release(Entry& entry) {
  for (const TextTexture& line : entry.lines) {
    if (line.texture) SDL_DestroyTexture(line.texture);
  }
  entry.lines.clear();
}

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

TextTexture TextTextures::render(const Look& look, const std::string& line) {
  if (line.empty()) return {};
  ++renders_;
  SDL_Surface* surface = rasterise(look, line);
  if (!surface) return {};
  TextTexture text{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (text.texture) {
    SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(text.texture, SDL_ScaleModeLinear);
  }
  return text;
}

}  // namespace platform::sdl
