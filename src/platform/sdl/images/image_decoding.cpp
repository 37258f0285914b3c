/*
 * Turns the bytes of a PNG or JPEG into an SDL surface and rations the memory that decodes on
 * several threads take together. decodeImage judges the header first, then waits in a Hold for its
 * share, and only then decodes. When the Hold ends it gives back all but the surface's own bytes,
 * which stay counted until release(). The counters are guarded by one mutex, and a change that can
 * let a waiter go is followed by a notify on the one condition variable.
 */
#include "platform/sdl/images/image_decoding.h"

#include <SDL_image.h>

#include <optional>

#include "platform/files/bounded_read.h"
#include "platform/files/image_size.h"

namespace platform::sdl {

DecodeBudget::Hold::Hold(DecodeBudget& budget, long long bytes) : budget_(budget), bytes_(bytes) {
  const bool taker = std::this_thread::get_id() == budget_.taker_;
  std::unique_lock lock(budget_.mutex_);
  const auto fits = [&] {
    return budget_.inUse_ == 0 || budget_.inUse_ + bytes_ <= budget_.bytes_;
  };
  if (taker) {
    budget_.freed_.wait(lock, [&] { return fits() || budget_.running_ == 0 || budget_.closed_; });
  } else {
    ++budget_.waiting_;
    budget_.freed_.wait(lock, [&] { return fits() || budget_.admitted_ > 0 || budget_.closed_; });
    // Only a decode that does not fit uses up an admission; one that fits leaves it for another
    // waiter.
    if (!fits() && !budget_.closed_) --budget_.admitted_;
    --budget_.waiting_;
  }
  if (budget_.closed_) {
    // A refused hold counts zero bytes but still raises running_, which its destructor lowers
    // again.
    granted_ = false;
    bytes_ = 0;
  }
  ++budget_.running_;
  budget_.inUse_ += bytes_;
}

DecodeBudget::Hold::~Hold() {
  {
    const std::lock_guard lock(budget_.mutex_);
    --budget_.running_;
    // A hold of 120,000,000 bytes that keeps 36,000,000 gives back 84,000,000 here.
    budget_.inUse_ -= bytes_ - kept_;
  }
  budget_.freed_.notify_all();
}

void DecodeBudget::release(long long bytes) {
  if (bytes == 0) return;
  {
    const std::lock_guard lock(mutex_);
    inUse_ -= bytes;
  }
  freed_.notify_all();
}

long long DecodeBudget::inUse() const {
  const std::lock_guard lock(mutex_);
  return inUse_;
}

bool DecodeBudget::stalled() const {
  const std::lock_guard lock(mutex_);
  // With nothing in use any decode fits, so the waiters need no help to go on.
  return waiting_ > admitted_ && running_ == 0 && inUse_ > 0;
}

void DecodeBudget::close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
  }
  freed_.notify_all();
}

void DecodeBudget::admitOne() {
  {
    const std::lock_guard lock(mutex_);
    if (waiting_ <= admitted_ || running_ > 0) return;
    ++admitted_;
  }
  freed_.notify_all();
}

long long decodingBytes(const ImageSize& declared) {
  const long long pixels = static_cast<long long>(declared.width) * declared.height;
  // A 4000 x 3000 image takes 48,000,000 bytes; a progressive one with three components adds
  // 72,000,000, so two of those fit the default budget of 268,435,456 and a third waits.
  return pixels * 4 + (declared.progressive ? pixels * declared.components * 2 : 0);
}

DecodedImage decodeImage(std::string_view bytes, DecodeBudget* budget) {
  const auto declared = declaredImageSize(bytes);
  if (!declared) return {nullptr, "not a PNG or JPEG image, or its header is damaged"};
  if (auto refused = imageRefusal(bytes, *declared)) return {nullptr, std::move(*refused)};
  const long width = declared->width, height = declared->height;
  const bool png = declared->format == ImageFormat::png;
  // Text, ICC profiles and animation frames would each be inflated whole and never drawn.
  const std::string stripped = png ? pngWithoutAncillaryChunks(bytes) : std::string();
  const std::string_view decoded = png ? std::string_view(stripped) : bytes;
  std::optional<DecodeBudget::Hold> hold;
  if (budget) hold.emplace(*budget, decodingBytes(*declared));
  if (hold && !hold->granted()) return {nullptr, "decoding was stopped"};
  // SDL reads from this memory without copying it, so stripped has to outlive source.
  SDL_RWops* source = SDL_RWFromConstMem(decoded.data(), static_cast<int>(decoded.size()));
  if (!source) return {nullptr, SDL_GetError()};
  // The format's own decoder, so that no other is ever tried on the bytes.
  SDL_Surface* surface = png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
  SDL_RWclose(source);
  // SDL keeps its error per thread, so it is read on the thread that failed.
  if (!surface) return {nullptr, IMG_GetError()};
  // The caps and the share were judged by the header, so a surface of another size is refused;
  // keep() has not run yet, so the hold gives everything back.
  if (surface->w != width || surface->h != height) {
    DecodedImage refused{nullptr, "decoded as " + std::to_string(surface->w) + " x " +
                                      std::to_string(surface->h) + " pixels, not the " +
                                      std::to_string(width) + " x " + std::to_string(height) +
                                      " its header declares"};
    SDL_FreeSurface(surface);
    return refused;
  }
  long long held = 0;
  if (hold) {
    held = static_cast<long long>(surface->pitch) * surface->h;
    hold->keep(held);
  }
  return {surface, {}, held};
}

DecodedImage decodeImageFile(const std::filesystem::path& path, DecodeBudget* budget) {
  const BoundedRead read = readBoundedFile(path, kMaxImageBytes);
  if (read.problem != ReadProblem::none) return {nullptr, describe(read.problem, kMaxImageBytes)};
  return decodeImage(read.bytes, budget);
}

}  // namespace platform::sdl
