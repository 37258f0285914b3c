#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/files/image_caps.h"
#include "platform/files/image_size.h"
#include "platform/sdl/images/image_reduction.h"

struct SDL_Surface;

namespace platform::sdl {

// What the decodes running at once may hold, in bytes: the largest image alone always goes,
// and a screen's ordinary pictures decode side by side, but not four of the largest.
inline constexpr long long kDecodeBudgetBytes = 256LL << 20;

// The memory that decodes on several threads hold together, and the images they made until
// they are taken: each decode waits until its own fits beside the rest (one alone always goes,
// whatever it needs; the taker's, once no other runs).
class DecodeBudget {
 public:
  explicit DecodeBudget(long long bytes = kDecodeBudgetBytes) : bytes_(bytes) {}
  // Held for as long as the decode runs.
  class Hold {
   public:
    Hold(DecodeBudget& budget, long long bytes);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    // Keeps `bytes` of the hold counted past its end (the image made, until it is taken).
    void keep(long long bytes) { kept_ = bytes; }
    // False when the budget was closed before there was room: the decode is not to run.
    bool granted() const { return granted_; }

   private:
    DecodeBudget& budget_;
    long long bytes_;
    long long kept_ = 0;
    bool granted_ = true;
  };
  // Gives back what an image made kept counted.
  void release(long long bytes);
  long long inUse() const;
  // Decodes wait for room and none runs: only taking what was made lets them go on.
  bool stalled() const;
  // Lets one decode waiting for room go now, if none runs (the taker waits for one of them).
  void admitOne();
  // No decode waits for room any more, nor starts: what was made is about to be freed.
  void close();

 private:
  const long long bytes_;
  // The thread that takes the images made (the one the budget is made on): it never waits
  // for room that only it can give back, only for decodes that run.
  const std::thread::id taker_ = std::this_thread::get_id();
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  long long inUse_ = 0;
  int running_ = 0;
  int waiting_ = 0;
  int admitted_ = 0;
  bool closed_ = false;
};

// What decoding an image of the declared size holds: its pixels, and a progressive JPEG's
// coefficients (two bytes a pixel a component) until its last scan.
long long decodingBytes(const ImageSize& declared);

struct DecodedImage {
  SDL_Surface* surface = nullptr;  // null when the file could not be decoded; the caller's
  std::string error;
  long long held = 0;  // the surface's bytes still counted in the budget it was decoded under
  // Set when the surface is the file already reduced for this target (the file's own size in
  // reducedFrom); unset, it is the file as decoded.
  std::optional<ImageTarget> reducedFor = std::nullopt;
  PixelSize reducedFrom = {};
};

// A PNG or JPEG image, by its signature whatever its name; any other format is refused, as
// is one whose header declares more than the caps above, a JPEG of more scan work, or one that
// decodes to another size. A PNG's ancillary chunks are not decoded. With a budget the decode
// waits for its share of it, and the image it makes stays counted there (`held`) until the
// taker releases it.
DecodedImage decodeImage(std::string_view bytes, DecodeBudget* budget = nullptr);
// The same, of a file read within kMaxImageBytes.
DecodedImage decodeImageFile(const std::filesystem::path& path, DecodeBudget* budget = nullptr);

}  // namespace platform::sdl
