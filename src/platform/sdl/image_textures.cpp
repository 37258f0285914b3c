#include "platform/sdl/image_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <iostream>
#include <system_error>
#include <utility>

#include "platform/files/bounded_read.h"
#include "platform/files/image_size.h"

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
  if (hiRes_) {
    const std::filesystem::path doubled = assetDir_ / hiResName(file);
    std::error_code error;
    // A double-resolution file that cannot be used gives way to the plain one.
    if (std::filesystem::exists(std::filesystem::symlink_status(doubled, error))) {
      if (SDL_Texture* texture = loadFile(doubled)) return texture;
    }
  }
  return loadFile(assetDir_ / file);
}

int ImageTextures::maxSide() const {
  int side = kMaxImageSide;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // Zero means the renderer states no limit of its own.
    if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
    if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
  }
  return side;
}

SDL_Texture* ImageTextures::loadFile(const std::filesystem::path& path) {
  const auto refuse = [&](const std::string& why) -> SDL_Texture* {
    if (reported_.insert(path.string()).second) {
      std::cerr << "cannot load image " << path.string() << ": " << why << '\n';
    }
    return nullptr;
  };
  const BoundedRead read = readBoundedFile(path, kMaxImageBytes);
  if (read.problem != ReadProblem::none) return refuse(describe(read.problem));
  const int limit = maxSide();
  const auto tooLarge = [&](long width, long height) {
    return refuse(std::to_string(width) + " x " + std::to_string(height) +
                  " pixels, more than the " + std::to_string(limit) + " a side that can be drawn");
  };
  // Checked before decoding, so a small file declaring a vast image is never unpacked.
  if (const auto declared = declaredImageSize(read.bytes)) {
    if (declared->width > limit || declared->height > limit) {
      return tooLarge(declared->width, declared->height);
    }
  }
  SDL_RWops* source = SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()));
  SDL_Surface* surface = source ? IMG_Load_RW(source, 1) : nullptr;
  if (!surface) return refuse(IMG_GetError());
  if (surface->w > limit || surface->h > limit) {
    const int width = surface->w, height = surface->h;
    SDL_FreeSurface(surface);
    return tooLarge(width, height);
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) return refuse(SDL_GetError());
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace platform::sdl
