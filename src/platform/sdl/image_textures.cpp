#include "platform/sdl/image_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <iostream>
#include <system_error>
#include <utility>

namespace platform::sdl {

std::string hiResName(const std::string& file) {
  const std::filesystem::path path(file);
  const std::filesystem::path name = path.stem().string() + "@2x" + path.extension().string();
  return (path.parent_path() / name).generic_string();
}

ImageTextures::ImageTextures(SDL_Renderer* renderer, std::filesystem::path assetDir, bool hiRes)
    : renderer_(renderer), assetDir_(std::move(assetDir)), hiRes_(hiRes) {}

ImageTextures::~ImageTextures() {
  clear();
}

SDL_Texture* ImageTextures::get(const std::string& file) {
  if (const auto found = textures_.find(file); found != textures_.end()) return found->second;
  SDL_Texture* texture = load(file);
  textures_.emplace(file, texture);  // a missing file is remembered as null: tried once
  return texture;
}

void ImageTextures::clear() {
  for (const auto& [file, texture] : textures_) {
    if (texture) SDL_DestroyTexture(texture);
  }
  textures_.clear();
}

SDL_Texture* ImageTextures::load(const std::string& file) {
  std::filesystem::path path = assetDir_ / file;
  if (hiRes_) {
    const std::filesystem::path doubled = assetDir_ / hiResName(file);
    std::error_code error;
    if (std::filesystem::is_regular_file(doubled, error)) path = doubled;
  }
  SDL_Texture* texture = IMG_LoadTexture(renderer_, path.string().c_str());
  if (!texture) {
    if (reported_.insert(file).second) {
      std::cerr << "cannot load image " << path.string() << ": " << IMG_GetError() << '\n';
    }
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace platform::sdl
