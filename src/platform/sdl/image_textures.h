#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/image_decoder.h"
#include "platform/services/system_services.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class BrowserImages;

// "env1.jpg" -> "env1@2x.jpg": the double-resolution file of an image.
std::string hiResName(const std::string& file);

// Image files from the asset folder as textures, loaded when first drawn and kept while some
// object on the stage still shows the file. With hiRes the "@2x" file is taken where one
// exists. A file shown smaller than it is, with linear sampling, is scaled down once to the
// pixels it covers, so that each frame copies rather than resamples it (and it takes less
// memory); shown larger later (a button that grows), it is loaded again at the new size. An
// image's own opacity (the faint photo behind a question) is made part of its texture, so that
// a still frame copies it without modulating every pixel. In a page that plays, the browser
// decodes the files instead (BrowserImages): each is one texture at its own size, drawn faint
// by the GPU, and a frame waits until its files are decoded. A file that cannot be loaded is
// reported once and drawn as nothing. Only regular files up to kMaxImageBytes are read, and
// an image wider or taller than the renderer's texture limit (or kMaxImageSide) is refused; a
// "@2x" file that cannot be used gives way to the plain one.
class ImageTextures {
 public:
  // `decoder` may already be decoding the first screen's files.
  ImageTextures(SDL_Renderer* renderer, std::filesystem::path assetDir, bool hiRes,
                std::unique_ptr<ImageDecoder> decoder = nullptr);
  ~ImageTextures();
  ImageTextures(const ImageTextures&) = delete;
  ImageTextures& operator=(const ImageTextures&) = delete;

  // Starts decoding, side by side, the files about to be drawn that are not loaded yet.
  void prepare(const std::set<std::string>& files);
  // In a page the browser decodes the images and a frame waits for them.
  bool decodesAhead() const { return browser_ != nullptr; }
  // An image's own opacity is made part of its texture (get's `opacity`); in a page it is
  // not (one upload per file, the GPU fades it), and get takes 255.
  bool bakesOpacity() const { return browser_ == nullptr; }
  // Every one of `files` can be drawn at once (decoded, or found unusable); starts decoding
  // those that cannot.
  bool ready(const std::set<std::string>& files);
  // The texture of `file` at `opacity` (0..255) for drawing it over `pixels` (0 x 0: at its
  // own size).
  SDL_Texture* get(const std::string& file, PixelSize pixels = {0, 0}, bool linear = true,
                   int opacity = 255);
  // The file has no transparent pixels (a JPEG): drawn fully opaque it needs no blending.
  bool opaque(const std::string& file) const;
  // Frees the textures of files not in `shown` (no object on the stage shows them any more;
  // in a page, but for the last few to leave it).
  void keepOnly(const std::set<std::string>& shown);
  // Forgets every texture (the render device was reset); they load again when next drawn.
  void clear();
  // How many textures are held (a file at each opacity it is shown at), for tests.
  std::size_t size() const { return textures_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    PixelSize size;        // the texture's
    bool reduced = false;  // smaller than the file
    bool opaque = false;
  };

  using Key = std::pair<std::string, int>;  // file, opacity

  Entry load(const std::string& file, PixelSize pixels, bool linear, int opacity);
  bool loaded(const std::string& file) const;
  // The decoded file, or null after reporting why it cannot be drawn.
  SDL_Surface* decodeUsable(const std::filesystem::path& path);
  int maxSide() const;

  SDL_Renderer* renderer_;
  std::filesystem::path assetDir_;
  bool hiRes_;
  std::unique_ptr<ImageDecoder> decoder_;
  std::unique_ptr<BrowserImages> browser_;  // in a page that plays
  std::map<Key, Entry> textures_;
  std::set<std::string> reported_;
  // In a page: the files on the stage at the last draw, and the last few to have left it
  // (latest first), kept so that files a game shows screen after screen, every other screen
  // (a question's buttons, the result's photo), are neither decoded nor uploaded again at
  // every change.
  std::set<std::string> live_;
  std::vector<std::string> recent_;
};

}  // namespace platform::sdl
