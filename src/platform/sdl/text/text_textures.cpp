/*
 * Caches each text object's line textures under its address, which serves only as a key here. An
 * Entry does not free its textures itself, so every path that drops or redraws one calls release
 * first.
 */
#include "platform/sdl/text/text_textures.h"

#include <SDL.h>

namespace platform::sdl {

TextTextures::~TextTextures() {
  clear();
}

const std::vector<TextTexture>& TextTextures::get(const Text& owner, const Look& look) {
  Entry& entry = entries_[&owner];
  // The look is stored before its lines are drawn, so an exception midway leaves too few;
  // comparing the counts makes the next call redraw them.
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

TextTexture TextTextures::render(const Look& look, const std::string& line) {
  // The empty result still takes its place in the list, keeping textures and lines at the same
  // index.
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
