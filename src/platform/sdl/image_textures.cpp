#include "platform/sdl/image_textures.h"

#include <SDL.h>

#include <iostream>
#include <utility>

namespace platform::sdl {

std::string hiResName(const std::string& file) {
  const std::filesystem::path path(file);
  const std::filesystem::path name = path.stem().string() + "@2x" + path.extension().string();
  return (path.parent_path() / name).generic_string();
}

ImageTextures::ImageTextures(SDL_Renderer* renderer, std::filesystem::path assetDir, bool hiRes,
                             std::unique_ptr<ImageDecoder> decoder)
    : renderer_(renderer),
      assetDir_(std::move(assetDir)),
      hiRes_(hiRes),
      decoder_(decoder ? std::move(decoder) : std::make_unique<ImageDecoder>()) {}

ImageTextures::~ImageTextures() {
  clear();
}

void ImageTextures::prepare(const std::set<std::string>& files) {
  for (const std::string& file : files) {
    if (!textures_.contains(file)) decoder_->start(imageFilePath(assetDir_, file, hiRes_));
  }
}

SDL_Texture* ImageTextures::get(const std::string& file) {
  if (const auto found = textures_.find(file); found != textures_.end()) return found->second;
  SDL_Texture* texture = load(file);
  textures_.emplace(file, texture);  // a missing file is remembered as null: tried once
  return texture;
}

void ImageTextures::keepOnly(const std::set<std::string>& live) {
  std::erase_if(textures_, [&live](const auto& entry) {
    if (live.contains(entry.first)) return false;
    if (entry.second) SDL_DestroyTexture(entry.second);
    return true;
  });
}

void ImageTextures::clear() {
  for (const auto& [file, texture] : textures_) {
    if (texture) SDL_DestroyTexture(texture);
  }
  textures_.clear();
}

SDL_Texture* ImageTextures::load(const std::string& file) {
  const std::filesystem::path path = imageFilePath(assetDir_, file, hiRes_);
  const ImageDecoder::Decoded decoded = decoder_->take(path);
  SDL_Texture* texture =
      decoded.surface ? SDL_CreateTextureFromSurface(renderer_, decoded.surface) : nullptr;
  if (decoded.surface) SDL_FreeSurface(decoded.surface);
  if (!texture) {
    if (reported_.insert(file).second) {
      std::cerr << "cannot load image " << path.string() << ": "
                << (decoded.surface ? SDL_GetError() : decoded.error.c_str()) << '\n';
    }
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace platform::sdl
