#pragma once

#include <cstddef>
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
// "@2x" file is taken where one exists and loads, else the plain one. Only regular files up to
// kMaxImageBytes are read, and an image wider or taller than the renderer's texture limit (or
// kMaxImageSide) is refused. A file that cannot be loaded is reported once and drawn as nothing.
class ImageTextures {
 public:
  static constexpr std::size_t kMaxImageBytes = 32 << 20;
  static constexpr int kMaxImageSide = 8192;

  ImageTextures(SDL_Renderer* renderer, std::filesystem::path assetDir, bool hiRes);
  ~ImageTextures();
  ImageTextures(const ImageTextures&) = delete;
  ImageTextures& operator=(const ImageTextures&) = delete;

  SDL_Texture* get(const std::string& file);
  // Forgets every texture (the render device was reset); they load again when next drawn.
  void clear();

 private:
  SDL_Texture* load(const std::string& file);
  SDL_Texture* loadFile(const std::filesystem::path& path);
  int maxSide() const;

  SDL_Renderer* renderer_;
  std::filesystem::path assetDir_;
  bool hiRes_;
  std::map<std::string, SDL_Texture*> textures_;
  std::set<std::string> reported_;
};

}  // namespace platform::sdl
