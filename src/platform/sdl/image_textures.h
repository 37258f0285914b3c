#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

// "env1.jpg" -> "env1@2x.jpg": the double-resolution file of an image.
std::string hiResName(const std::string& file);

// Image files from the asset folder as textures, loaded on first use and kept. With hiRes the
// "@2x" file is taken where one exists. A file that cannot be loaded is reported once and
// drawn as nothing.
class ImageTextures {
 public:
  ImageTextures(SDL_Renderer* renderer, std::filesystem::path assetDir, bool hiRes);
  ~ImageTextures();
  ImageTextures(const ImageTextures&) = delete;
  ImageTextures& operator=(const ImageTextures&) = delete;

  SDL_Texture* get(const std::string& file);
  // Forgets every texture (the render device was reset); they load again when next drawn.
  void clear();

 private:
  SDL_Texture* load(const std::string& file);

  SDL_Renderer* renderer_;
  std::filesystem::path assetDir_;
  bool hiRes_;
  std::map<std::string, SDL_Texture*> textures_;
  std::set<std::string> reported_;
};

}  // namespace platform::sdl
