/*
 * Keeps one SDL texture per image file in textures_ and decides when each is decoded, made and
 * freed. page_ chooses the source: when it is set the browser's decodes become textures, otherwise
 * files come from decoder_. prepare() or ready() starts the decodes, get() returns the cached
 * texture or stores what load() makes, and keepOnly() drops what is no longer needed. A null
 * texture in the map records a file that failed, so it is not tried at every draw. A pointer from
 * get() stays owned here and may be destroyed by a later get(), keepOnly() or clear().
 */
#include "platform/sdl/images/image_textures.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <utility>

#include "platform/sdl/images/platform_images.h"

namespace platform::sdl {

namespace {

// In a page, how many files that left the stage keep their textures.
constexpr std::size_t kKeptOffStage = 5;

}  // namespace

ImageTextures::ImageTextures(SDL_Renderer* renderer, std::filesystem::path assetDir, bool hiRes,
                             std::unique_ptr<ImageDecoder> decoder)
    : renderer_(renderer),
      assetDir_(std::move(assetDir)),
      hiRes_(hiRes),
      decoder_(decoder ? std::move(decoder) : std::make_unique<ImageDecoder>()),
      page_(pageImages()) {}

// The textures belong to the renderer, so this object has to go while the renderer still exists.
ImageTextures::~ImageTextures() {
  clear();
}

void ImageTextures::prepare(const std::set<std::string>& files, const Targets& targets) {
  if (page_) {
    // ready() requests each file as it checks it, and targets play no part in a page. It returns
    // before its own call to prepare(), so the two do not call each other endlessly.
    ready(files);
    return;
  }
  for (const std::string& file : files) {
    if (textures_.contains(file)) continue;
    const auto target = targets.find(file);
    decoder_->start(imageFilePath(assetDir_, file, hiRes_),
                    target == targets.end() ? std::nullopt : std::optional(target->second));
  }
}

bool ImageTextures::ready(const std::set<std::string>& files, const Targets& targets) {
  bool all = true;
  if (page_) {
    // Each is asked for, so that a screen's files decode side by side.
    for (const std::string& file : files) {
      // A failed file counts as ready: get() draws it as nothing, and waiting for it would hold
      // the frame back for no gain.
      if (page_->request(file) == PageImages::State::decoding) all = false;
    }
    return all;
  }
  if (!decoder_->decodesAhead()) return true;
  prepare(files, targets);
  for (const std::string& file : files) {
    if (!textures_.contains(file) && !decoder_->finished(imageFilePath(assetDir_, file, hiRes_)))
      all = false;
  }
  return all || decoder_->stalled();
}

SDL_Texture* ImageTextures::get(const std::string& file, PixelSize pixels, bool linear,
                                bool cover) {
  const auto found = textures_.find(file);
  if (found != textures_.end()) {
    // With a reduced texture 400 wide, a draw 440 wide keeps it and one 441 wide reloads it; 0 x 0
    // never reloads. A texture at the file's own size has no more detail to gain.
    const Entry& held = found->second;
    // A tenth larger than a reduced texture starts to blur: load the file again for it.
    const bool tooSmall = held.reduced && (pixels.width * 10 > held.size.width * 11 ||
                                           pixels.height * 10 > held.size.height * 11);
    if (!tooSmall) return held.texture;
    if (held.texture) SDL_DestroyTexture(held.texture);
    textures_.erase(found);
  }
  // Not decoded yet: drawn once it is (the window loop waits for it).
  if (page_ && page_->request(file) == PageImages::State::decoding) return nullptr;
  if (!page_ && !waitForDecodes_ && decoder_->decodesAhead() &&
      !decoder_->finished(imageFilePath(assetDir_, file, hiRes_))) {
    // Nothing is stored in textures_, so the next frame asks again. No decode is started here;
    // that is left to prepare() and ready().
    missed_ = true;
    return nullptr;
  }
  // A missing file is remembered as null: tried once.
  return textures_.emplace(file, load(file, pixels, linear, cover)).first->second.texture;
}

PixelSize ImageTextures::fileSize(const std::string& file) const {
  const auto held = textures_.find(file);
  return held == textures_.end() ? PixelSize{0, 0} : held->second.fileSize;
}

bool ImageTextures::opaque(const std::string& file) const {
  const auto found = textures_.find(file);
  // A file that is not loaded, or that failed, answers false, so a caller falls back to blending.
  return found != textures_.end() && found->second.opaque;
}

IdleWork::Step ImageTextures::makeAhead(const std::string& file) {
  if (!page_ || textures_.contains(file)) return IdleWork::Step::done;
  ahead_.insert(file);  // the bitmap too is kept while it decodes
  if (!making_ || making_->file != file) {
    const PageImages::State state = page_->request(file);
    if (state == PageImages::State::decoding) return IdleWork::Step::waiting;
    // There is one slot for a texture in the making. A half-filled one for another file is kept
    // while the new file still decodes, and gives way only here.
    dropMaking();
    PixelSize size;
    SDL_Texture* texture =
        state == PageImages::State::ready ? page_->emptyTexture(renderer_, file, size) : nullptr;
    if (!texture) {
      get(file);  // says why it cannot be drawn
      return IdleWork::Step::done;
    }
    making_ = Making{file, texture, size, 0};
  }
  // Each call fills one part and moves the counter on, so a texture in three parts takes three
  // calls, with parts 0, 1 and 2.
  switch (page_->fill(making_->texture, file, making_->part++)) {
    case PageImages::Fill::more:
      return IdleWork::Step::more;
    case PageImages::Fill::done:
      textures_.emplace(file, pageEntry(file, making_->texture, making_->size));
      // The map owns the texture now, so the slot is emptied without dropMaking(), which would
      // destroy it.
      making_.reset();
      return IdleWork::Step::done;
    case PageImages::Fill::failed:
      break;
  }
  // Dropped before get(), so that load() asks for a whole new texture rather than going on with
  // the one that failed.
  dropMaking();
  get(file);
  return IdleWork::Step::done;
}

void ImageTextures::dropMaking() {
  if (making_ && making_->texture) SDL_DestroyTexture(making_->texture);
  making_.reset();
}

void ImageTextures::keepOnly(const std::set<std::string>& shown) {
  // Once a file is shown it no longer needs ahead_: from then on live_ and recent_ keep track of
  // it.
  std::erase_if(ahead_, [&shown](const std::string& file) { return shown.contains(file); });
  std::set<std::string> live = shown;
  live.insert(ahead_.begin(), ahead_.end());
  if (page_) {
    for (const std::string& file : live_) {
      if (shown.contains(file)) continue;
      std::erase(recent_, file);
      recent_.insert(recent_.begin(), file);
    }
    std::erase_if(recent_, [&shown](const std::string& file) { return shown.contains(file); });
    // If f and g leave the stage while recent_ holds a, b, c, d, e, the list becomes g, f, a, b,
    // c, and d and e are let go unless ahead_ still names them.
    if (recent_.size() > kKeptOffStage) recent_.resize(kKeptOffStage);
    live_ = shown;
    live.insert(recent_.begin(), recent_.end());
  }
  std::set<std::filesystem::path> decoding;
  if (!decoder_->empty()) {
    for (const std::string& file : live) decoding.insert(imageFilePath(assetDir_, file, hiRes_));
  }
  // Also frees what dropped decodes made once they are done.
  decoder_->keepOnly(decoding);
  if (making_ && !live.contains(making_->file)) dropMaking();
  std::erase_if(textures_, [&live](const auto& entry) {
    // Null entries go as well, so a file that failed is tried again when it comes back, while
    // reported_ still keeps its message to one.
    if (live.contains(entry.first)) return false;
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  if (page_) page_->keepOnly(live);
}

void ImageTextures::clear() {
  dropMaking();
  for (const auto& [file, entry] : textures_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  textures_.clear();
}

int ImageTextures::maxSide() const {
  int side = kMaxImageSide;
  SDL_RendererInfo info{};
  // If the query fails, kMaxImageSide alone applies. Otherwise the smallest of the limits bounds
  // both width and height.
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // Zero means the renderer states no limit of its own.
    if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
    if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
  }
  return side;
}

ImageTextures::Entry ImageTextures::pageEntry(const std::string& file, SDL_Texture* texture,
                                              PixelSize size) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const bool jpeg = std::filesystem::path(file).extension() == ".jpg";
  // The texture is at the file's own size, so both sizes are the same and reduced is false, which
  // keeps get() from reloading it for a larger draw.
  return {texture, size, size, false, jpeg};
}

ImageDecoder::Decoded ImageTextures::decodeUsable(const std::filesystem::path& path) {
  ImageDecoder::Decoded decoded = decoder_->take(path);
  std::string problem = decoded.error;
  if (decoded.surface) {
    const int limit = maxSide();
    // The limit is held against the file's own size even when the surface is already reduced, so
    // whether a file is refused does not depend on its having been reduced ahead.
    const PixelSize file = decoded.reducedFor ? decoded.reducedFrom
                                              : PixelSize{decoded.surface->w, decoded.surface->h};
    if (file.width <= limit && file.height <= limit) return decoded;
    problem = std::to_string(file.width) + " x " + std::to_string(file.height) +
              " pixels, more than the " + std::to_string(limit) + " a side that can be drawn";
    SDL_FreeSurface(decoded.surface);
  }
  if (reported_.insert(path.string()).second) {
    std::cerr << "cannot load image " << path.string() << ": " << problem << '\n';
  }
  return {};
}

ImageTextures::Entry ImageTextures::load(const std::string& file, PixelSize pixels, bool linear,
                                         bool cover) {
  if (page_) {
    // At the file's own size: the renderer samples it down, and the page's files are cut to
    // the screens they are for.
    PixelSize size;
    SDL_Texture* texture = nullptr;
    if (making_ && making_->file == file) {  // drawn before it was made ahead: the rest now
      PageImages::Fill filled = PageImages::Fill::more;
      while (filled == PageImages::Fill::more) {
        filled = page_->fill(making_->texture, file, making_->part++);
      }
      if (filled == PageImages::Fill::done) {
        // Taken out of the slot so that dropMaking() finds null and leaves the texture alone;
        // after a failed fill it is still there and is destroyed.
        texture = std::exchange(making_->texture, nullptr);
        size = making_->size;
      }
      dropMaking();
    } else {
      texture = page_->texture(renderer_, file, size);
    }
    if (!texture) {
      if (reported_.insert(file).second) std::cerr << "cannot load image " << file << '\n';
      return {};
    }
    return pageEntry(file, texture, size);
  }
  const std::filesystem::path path = imageFilePath(assetDir_, file, hiRes_);
  const ImageTarget target{pixels, cover};
  ImageDecoder::Decoded decoded = decodeUsable(path);
  if (decoded.reducedFor && !(linear && *decoded.reducedFor == target)) {
    // Reduced ahead for a draw at another size: the file is decoded again for this one.
    SDL_FreeSurface(decoded.surface);
    decoded = decodeUsable(path);
  }
  // A double-resolution file that cannot be used gives way to the plain one.
  if (!decoded.surface && path != assetDir_ / file) decoded = decodeUsable(assetDir_ / file);
  if (!decoded.surface) return {};
  bool reduced = decoded.reducedFor.has_value();
  // The file's size and opacity are noted now, because the surface may be replaced by a smaller
  // one below.
  const PixelSize fileSize =
      reduced ? decoded.reducedFrom : PixelSize{decoded.surface->w, decoded.surface->h};
  const bool opaque = opaqueImage(decoded.surface);
  if (linear && !reduced) {
    if (SDL_Surface* smaller = reducedFor(decoded.surface, target)) {
      // reducedFor() may have swapped decoded.surface for a converted copy, so the pointer as it
      // stands now is the one to free.
      SDL_FreeSurface(decoded.surface);
      decoded.surface = smaller;
      reduced = true;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, decoded.surface);
  const PixelSize size{decoded.surface->w, decoded.surface->h};
  // The texture has its own copy of the pixels, so the surface can go whether or not the texture
  // was made; its size had to be read first.
  SDL_FreeSurface(decoded.surface);
  if (!texture) {
    if (reported_.insert(path.string()).second) {
      std::cerr << "cannot load image " << path.string() << ": " << SDL_GetError() << '\n';
    }
    return {};
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return {texture, size, fileSize, reduced, opaque};
}

}  // namespace platform::sdl
