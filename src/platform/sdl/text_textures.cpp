#include "platform/sdl/text_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <iostream>

#include "platform/sdl/font_library.h"

namespace platform::sdl {

namespace {

// Enough for every text of a few screens at once.
constexpr std::size_t kKeptLines = 512;

}  // namespace

TextTextures::~TextTextures() {
  clear();
}

TextTexture TextTextures::get(const std::string& font, int pixelSize, const std::string& line,
                              std::uint32_t rgb) {
  if (line.empty()) return {};
  Key key{font, pixelSize, line, rgb};
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    found = entries_.emplace(std::move(key), Entry{render(font, pixelSize, line, rgb)}).first;
  }
  found->second.lastFrame = frame_;
  return found->second.text;
}

void TextTextures::endFrame() {
  if (entries_.size() > kKeptLines) {
    std::erase_if(entries_, [this](const auto& entry) {
      if (entry.second.lastFrame == frame_) return false;
      if (entry.second.text.texture) SDL_DestroyTexture(entry.second.text.texture);
      return true;
    });
  }
  ++frame_;
}

void TextTextures::clear() {
  for (const auto& [key, entry] : entries_) {
    if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
  }
  entries_.clear();
}

TextTexture TextTextures::render(const std::string& font, int pixelSize, const std::string& line,
                                 std::uint32_t rgb) const {
  auto* ttf = static_cast<TTF_Font*>(fonts_.open(font, pixelSize));
  if (!ttf) return {};
  const SDL_Color color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                        static_cast<Uint8>(rgb), 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(ttf, line.c_str(), color);
  if (!surface) {
    std::cerr << "cannot draw text \"" << line << "\": " << TTF_GetError() << '\n';
    return {};
  }
  TextTexture text{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (text.texture) {
    SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(text.texture, SDL_ScaleModeLinear);
  }
  return text;
}

}  // namespace platform::sdl
