#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/sdl/image_decoder.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

// "env1.jpg" -> "env1@2x.jpg": the double-resolution file of an image.
std::string hiResName(const std::string& file);

// Image files from the asset folder as textures, loaded when first drawn and kept while some
// object on the stage still shows the file. With hiRes the "@2x" file is taken where one
// exists. A file that cannot be loaded is reported once and drawn as nothing.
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
  SDL_Texture* get(const std::string& file);
  // Frees the textures of files not in `live` (no object on the stage shows them any more).
  void keepOnly(const std::set<std::string>& live);
  // Forgets every texture (the render device was reset); they load again when next drawn.
  void clear();
  // How many files are held, for tests.
  std::size_t size() const { return textures_.size(); }

 private:
  SDL_Texture* load(const std::string& file);

  SDL_Renderer* renderer_;
  std::filesystem::path assetDir_;
  bool hiRes_;
  std::unique_ptr<ImageDecoder> decoder_;
  std::map<std::string, SDL_Texture*> textures_;
  std::set<std::string> reported_;
};

}  // namespace platform::sdl
