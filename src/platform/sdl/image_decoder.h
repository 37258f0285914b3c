#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <string>

struct SDL_Surface;

namespace platform::sdl {

// The file an image is read from: with hiRes its "@2x" file where one exists.
std::filesystem::path imageFilePath(const std::filesystem::path& assetDir, const std::string& file,
                                    bool hiRes);

// Image files decoded on worker threads ahead of their first draw, so that a screen's images
// decode side by side, and the first screen's while the window opens. Only decoding runs on
// the workers; textures are made on the thread that draws.
class ImageDecoder {
 public:
  struct Decoded {
    SDL_Surface* surface = nullptr;  // null when the file could not be decoded
    std::string error;
  };

  ImageDecoder();
  ~ImageDecoder();  // waits for the workers, frees what nobody took
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  // Starts decoding `path` unless it is under way already.
  void start(const std::filesystem::path& path);
  bool started(const std::filesystem::path& path) const { return pending_.contains(path); }
  // The decoded image of `path` (waiting for it; decoding it here if it was never started),
  // the surface then owned by the caller.
  Decoded take(const std::filesystem::path& path);

 private:
  std::map<std::filesystem::path, std::future<Decoded>> pending_;
};

}  // namespace platform::sdl
