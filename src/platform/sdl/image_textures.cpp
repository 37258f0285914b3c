#include "platform/sdl/image_textures.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <utility>

#include "platform/sdl/web/browser_images.h"

namespace platform::sdl {

namespace {

// In a page, how many files that left the stage keep their textures.
constexpr std::size_t kKeptOffStage = 5;

// `image` scaled down to `pixels` (bilinear, as the renderer would sample it), or null when
// it is not at least a tenth larger than that both ways. `image` may be replaced on the way
// by its copy in the stretch's pixel format.
SDL_Surface* reducedTo(SDL_Surface*& image, PixelSize pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
  if (image->w * 10 < pixels.width * 11 || image->h * 10 < pixels.height * 11) return nullptr;
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) return nullptr;
  if (image->format->format != SDL_PIXELFORMAT_ARGB8888) {
    // The stretch wants both in one format; the file's own pixels go at once, to keep the
    // peak down.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) {
      SDL_FreeSurface(target);
      return nullptr;
    }
    SDL_FreeSurface(image);
    image = converted;
  }
  if (SDL_SoftStretchLinear(image, nullptr, target, nullptr) == 0) return target;
  SDL_FreeSurface(target);
  return nullptr;
}

// Multiplies every pixel's alpha by opacity / 255, in ARGB8888 (`image` may be replaced by
// its copy in that format). False when no copy could be made.
bool fadedTo(SDL_Surface*& image, int opacity) {
  if (image->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return false;
    SDL_FreeSurface(image);
    image = converted;
  }
  for (int y = 0; y < image->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch);
    for (int x = 0; x < image->w; ++x) {
      const Uint32 alpha = (row[x] >> 24) * static_cast<Uint32>(opacity) / 255;
      row[x] = (row[x] & 0xFFFFFFu) | (alpha << 24);
    }
  }
  return true;
}

}  // namespace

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
      decoder_(decoder ? std::move(decoder) : std::make_unique<ImageDecoder>()) {
#ifdef __EMSCRIPTEN__
  if (BrowserImages::available()) browser_ = std::make_unique<BrowserImages>();
#endif
}

ImageTextures::~ImageTextures() {
  clear();
}

bool ImageTextures::loaded(const std::string& file) const {
  const auto held = textures_.lower_bound({file, 0});
  return held != textures_.end() && held->first.first == file;
}

void ImageTextures::prepare(const std::set<std::string>& files) {
  if (browser_) {
    ready(files);
    return;
  }
  for (const std::string& file : files) {
    if (!loaded(file)) decoder_->start(imageFilePath(assetDir_, file, hiRes_));
  }
}

bool ImageTextures::ready(const std::set<std::string>& files) {
  bool all = true;
#ifdef __EMSCRIPTEN__
  if (browser_) {
    // Each is asked for, so that a screen's files decode side by side.
    for (const std::string& file : files) {
      if (browser_->request(file) == BrowserImages::State::decoding) all = false;
    }
  }
#else
  (void)files;
#endif
  return all;
}

SDL_Texture* ImageTextures::get(const std::string& file, PixelSize pixels, bool linear,
                                int opacity) {
  const Key key{file, std::clamp(opacity, 0, 255)};
  const auto found = textures_.find(key);
  if (found != textures_.end()) {
    const Entry& held = found->second;
    // A tenth larger than a reduced texture starts to blur: load the file again for it.
    const bool tooSmall = held.reduced && (pixels.width * 10 > held.size.width * 11 ||
                                           pixels.height * 10 > held.size.height * 11);
    if (!tooSmall) return held.texture;
    if (held.texture) SDL_DestroyTexture(held.texture);
    textures_.erase(found);
  }
#ifdef __EMSCRIPTEN__
  // Not decoded yet: drawn once it is (the frame loop waits for it).
  if (browser_ && browser_->request(file) == BrowserImages::State::decoding) return nullptr;
#endif
  // A missing file is remembered as null: tried once.
  return textures_.emplace(key, load(file, pixels, linear, key.second)).first->second.texture;
}

bool ImageTextures::opaque(const std::string& file) const {
  const auto found = textures_.find({file, 255});
  return found != textures_.end() && found->second.opaque;
}

void ImageTextures::keepOnly(const std::set<std::string>& shown) {
  std::set<std::string> live = shown;
  if (browser_) {
    for (const std::string& file : live_) {
      if (shown.contains(file)) continue;
      std::erase(recent_, file);
      recent_.insert(recent_.begin(), file);
    }
    std::erase_if(recent_, [&shown](const std::string& file) { return shown.contains(file); });
    if (recent_.size() > kKeptOffStage) recent_.resize(kKeptOffStage);
    live_ = shown;
    live.insert(recent_.begin(), recent_.end());
  }
  if (!decoder_->empty()) {
    std::set<std::filesystem::path> decoding;
    for (const std::string& file : live) decoding.insert(imageFilePath(assetDir_, file, hiRes_));
    decoder_->keepOnly(decoding);
  }
  std::erase_if(textures_, [&live](const auto& entry) {
    if (live.contains(entry.first.first)) return false;
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    return true;
  });
#ifdef __EMSCRIPTEN__
  if (browser_) browser_->keepOnly(live);
#endif
}

void ImageTextures::clear() {
  for (const auto& [file, entry] : textures_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  textures_.clear();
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

SDL_Surface* ImageTextures::decodeUsable(const std::filesystem::path& path) {
  ImageDecoder::Decoded decoded = decoder_->take(path);
  std::string problem = decoded.error;
  if (decoded.surface) {
    const int limit = maxSide();
    if (decoded.surface->w <= limit && decoded.surface->h <= limit) return decoded.surface;
    problem = std::to_string(decoded.surface->w) + " x " + std::to_string(decoded.surface->h) +
              " pixels, more than the " + std::to_string(limit) + " a side that can be drawn";
    SDL_FreeSurface(decoded.surface);
  }
  if (reported_.insert(path.string()).second) {
    std::cerr << "cannot load image " << path.string() << ": " << problem << '\n';
  }
  return nullptr;
}

ImageTextures::Entry ImageTextures::load(const std::string& file, PixelSize pixels, bool linear,
                                         int opacity) {
#ifdef __EMSCRIPTEN__
  if (browser_) {
    // At the file's own size: the renderer samples it down, and the page's files are cut to
    // the screens they are for.
    PixelSize size;
    SDL_Texture* texture = browser_->texture(renderer_, file, size);
    if (!texture) {
      if (reported_.insert(file).second) std::cerr << "cannot load image " << file << '\n';
      return {};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const bool jpeg = std::filesystem::path(file).extension() == ".jpg";
    return {texture, size, false, jpeg && opacity == 255};
  }
#endif
  const std::filesystem::path path = imageFilePath(assetDir_, file, hiRes_);
  ImageDecoder::Decoded decoded{decodeUsable(path), {}};
  // A double-resolution file that cannot be used gives way to the plain one.
  if (!decoded.surface && path != assetDir_ / file)
    decoded.surface = decodeUsable(assetDir_ / file);
  if (!decoded.surface) return {};
  bool reduced = false;
  const bool opaque = decoded.surface && opacity == 255 &&
                      !SDL_ISPIXELFORMAT_ALPHA(decoded.surface->format->format) &&
                      decoded.surface->format->palette == nullptr;
  if (decoded.surface && linear) {
    if (SDL_Surface* smaller = reducedTo(decoded.surface, pixels)) {
      SDL_FreeSurface(decoded.surface);
      decoded.surface = smaller;
      reduced = true;
    }
  }
  SDL_Texture* texture = nullptr;
  if (opacity == 255 || fadedTo(decoded.surface, opacity)) {
    texture = SDL_CreateTextureFromSurface(renderer_, decoded.surface);
  }
  const PixelSize size{decoded.surface->w, decoded.surface->h};
  SDL_FreeSurface(decoded.surface);
  if (!texture) {
    if (reported_.insert(path.string()).second) {
      std::cerr << "cannot load image " << path.string() << ": " << SDL_GetError() << '\n';
    }
    return {};
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return {texture, size, reduced, opaque};
}

}  // namespace platform::sdl
