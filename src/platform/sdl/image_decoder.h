#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace platform::sdl {

// What is read of an image file: a regular file up to this size, at most this many pixels a
// side (checked from its header before decoding, so a small file declaring a vast image is
// never unpacked).
inline constexpr std::size_t kMaxImageBytes = 32 << 20;
inline constexpr int kMaxImageSide = 8192;

// The file an image is read from: with hiRes its "@2x" file where one exists.
std::filesystem::path imageFilePath(const std::filesystem::path& assetDir, const std::string& file,
                                    bool hiRes);

// Image files decoded on worker threads ahead of their first draw, so that a screen's images
// decode side by side, and the first screen's while the window opens. Only decoding runs on
// the workers; textures are made on the thread that draws. The workers are few and live as
// long as the decoder: each new thread would take an allocator arena of its own and keep the
// memory it freed, so a thread per file made the process grow game after game.
class ImageDecoder {
 public:
  struct Decoded {
    SDL_Surface* surface = nullptr;  // null when the file could not be decoded
    std::string error;
  };

  ImageDecoder();
  ~ImageDecoder();  // stops the workers, frees what nobody took
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  // Starts decoding `path` unless it is under way already.
  void start(const std::filesystem::path& path);
  bool started(const std::filesystem::path& path) const { return pending_.contains(path); }
  // Nothing started is waiting to be taken.
  bool empty() const { return pending_.empty(); }
  // The decoded image of `path` (waiting for a worker that is on it; decoding it here if no
  // worker has started it), the surface then owned by the caller.
  Decoded take(const std::filesystem::path& path);
  // Drops the decoding of every started path not in `keep` (what it was for has gone).
  void keepOnly(const std::set<std::filesystem::path>& keep);

  struct Job {
    std::filesystem::path path;
    std::promise<Decoded> result;
  };

 private:
  void work();

  std::map<std::filesystem::path, std::future<Decoded>> pending_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace platform::sdl
