/*
 * Keeps the textures of each Text's lines between calls, keyed by the owner's address. get()
 * returns them while the look is unchanged; otherwise it releases them and renders every line
 * again through SDL_ttf. The textures belong to this cache, so the renderer has to outlive it.
 */
#include "platform/sdl/text_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <iostream>

#include "platform/sdl/font_library.h"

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
    // An empty or failed line still takes a slot, with a null texture, so indices match look.lines
    // and a failure is not retried until the look changes.
    entry.lines.push_back(render(look.font, look.pixelSize, line, look.rgb));
  }
  return entry.lines;
}

void TextTextures::keepOnly(const std::set<const Text*>& live) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Owners are only compared by address, so an entry may outlast its Text.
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

TextTexture TextTextures::render(const std::string& font, int pixelSize, const std::string& line,
                                 std::uint32_t rgb) {
  if (line.empty()) return {};
  ++renders_;
  auto* ttf = static_cast<TTF_Font*>(fonts_.open(font, pixelSize));
  if (!ttf) return {};
  // Each cast keeps the low byte: 0xFF8000 gives 255, 128, 0.
  const SDL_Color color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                        static_cast<Uint8>(rgb), 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(ttf, line.c_str(), color);
  if (!surface) {
    std::cerr << "cannot draw text \"" << line << "\": " << TTF_GetError() << '\n';
    return {};
  }
  TextTexture text{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  // The texture has its own copy of the pixels.
  SDL_FreeSurface(surface);
  if (text.texture) {
    SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(text.texture, SDL_ScaleModeLinear);
  }
  return text;
}

}  // namespace platform::sdl
