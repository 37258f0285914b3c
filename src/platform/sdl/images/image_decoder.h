#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/images/image_decoding.h"

struct SDL_PixelFormat;

namespace platform::sdl {

// The file an image is read from: with hiRes its "@2x" file where one exists.
std::filesystem::path imageFilePath(const std::filesystem::path& assetDir, const std::string& file,
                                    bool hiRes);

// Image files decoded on worker threads ahead of their first draw, so that a screen's images
// decode side by side, and the first screen's while the window opens. Only decoding runs on
// the workers; textures are made on the thread that draws. The workers are few and live as
// long as the decoder: each new thread would take an allocator arena of its own and keep the
// memory it freed, so a thread per file made the process grow game after game. Whatever a
// decode throws (it may run out of memory) reaches the side that takes the image, as an image
// that could not be decoded.
class ImageDecoder {
 public:
  using Decoded = DecodedImage;
  using DecodeFile = std::function<Decoded(const std::filesystem::path&)>;

  // Without a decode of its own, files are decoded by decodeImageFile under the decoder's
  // budget, which every worker and the taking thread share, and which counts each image made
  // until it is taken.
  explicit ImageDecoder(DecodeFile decode = nullptr);
  ~ImageDecoder();  // stops the workers, frees what nobody took
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  // Starts decoding `path` unless it is under way already. With a target the image is also
  // reduced for it off this thread (see DecodedImage::reducedFor), so that the taker has only
  // the texture to make: a decode without one, queued or done, is given it (one done is
  // reduced by the next free worker), a decode for another target is started again.
  void start(const std::filesystem::path& path, std::optional<ImageTarget> target = std::nullopt);
  bool started(const std::filesystem::path& path) const { return pending_.contains(path); }
  // Nothing started is waiting to be taken.
  bool empty() const { return pending_.empty(); }
  // Workers decode ahead (with none, every file is decoded as it is taken).
  bool decodesAhead() const { return !workers_.empty(); }
  // take(path) would not wait for a decode: never started, or its decode is done (a reduction
  // still to run is short: take waits for it, or runs it itself while it is queued).
  bool finished(const std::filesystem::path& path) const;
  // A decode waits for room in the budget that only taking the images made can give.
  bool stalled() const { return budget_.stalled(); }
  // The decoded image of `path` (waiting for a worker that is on it; decoding it here if no
  // worker has started it), the surface then owned by the caller.
  Decoded take(const std::filesystem::path& path);
  // Drops the decoding of every started path not in `keep` (what it was for has gone),
  // without waiting for a worker still on one: its image is freed once it is done.
  void keepOnly(const std::set<std::filesystem::path>& keep);

  struct Job {
    std::filesystem::path path;
    std::promise<Decoded> result;
    std::optional<ImageTarget> target = std::nullopt;
    bool decodedAlready = false;  // `decoded` holds the file: only the reduction is left
    Decoded decoded = {};
  };

 private:
  struct Pending {
    std::future<Decoded> result;
    std::optional<ImageTarget> target = std::nullopt;
    bool decoded = false;  // only the reduction is left
  };

  void work();
  // The job's decode (unless done already) and reduction; throws what the decode threw.
  Decoded run(Job& job);
  // Reduces `decoded` for `target`, its budget's share shrinking with it.
  void reduce(Decoded& decoded, ImageTarget target);
  // Frees what a job that will never run holds.
  void discard(Job& job);
  // Runs the job here; never throws: what the decode threw becomes the error.
  Decoded runHere(Job& job);
  // Drops the pending decode (queued: at once; running: freed once it is done).
  std::map<std::filesystem::path, Pending>::iterator drop(
      std::map<std::filesystem::path, Pending>::iterator pending);
  // Frees the images of dropped decodes that have finished; with `wait`, of all of them.
  void freeDropped(bool wait);

  // The surface of `decoded`, its bytes given back to the budget.
  SDL_Surface* handOver(Decoded& decoded);

  DecodeBudget budget_;
  DecodeFile decode_;
  std::map<std::filesystem::path, Pending> pending_;
  std::vector<std::future<Decoded>> dropped_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<SDL_PixelFormat*> formats_;
  std::vector<std::thread> workers_;
};

}  // namespace platform::sdl
