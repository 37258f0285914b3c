#include "platform/sdl/image_decoder.h"

#include <SDL_image.h>

#include <system_error>

#include "platform/sdl/image_textures.h"

namespace platform::sdl {

namespace {

ImageDecoder::Decoded decode(const std::filesystem::path& path) {
  SDL_Surface* surface = IMG_Load(path.string().c_str());
  // SDL keeps its error per thread, so it is read on the thread that failed.
  return {surface, surface ? std::string() : std::string(IMG_GetError())};
}

}  // namespace

std::filesystem::path imageFilePath(const std::filesystem::path& assetDir, const std::string& file,
                                    bool hiRes) {
  if (hiRes) {
    const std::filesystem::path doubled = assetDir / hiResName(file);
    std::error_code error;
    if (std::filesystem::is_regular_file(doubled, error)) return doubled;
  }
  return assetDir / file;
}

ImageDecoder::ImageDecoder() {
  // The decoders' libraries are loaded here, once, rather than by racing workers.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

ImageDecoder::~ImageDecoder() {
  for (auto& [path, result] : pending_) {
    if (SDL_Surface* surface = result.get().surface) SDL_FreeSurface(surface);
  }
}

void ImageDecoder::start(const std::filesystem::path& path) {
  if (pending_.contains(path)) return;
  pending_.emplace(path, std::async(std::launch::async, decode, path));
}

ImageDecoder::Decoded ImageDecoder::take(const std::filesystem::path& path) {
  const auto found = pending_.find(path);
  if (found == pending_.end()) return decode(path);
  Decoded decoded = found->second.get();
  pending_.erase(found);
  return decoded;
}

}  // namespace platform::sdl
