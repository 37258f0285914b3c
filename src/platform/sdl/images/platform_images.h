#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/services/system_services.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

// Where the platforms differ in decoding images; each build compiles its own side of this
// header (desktop/platform_images.cpp, web/platform_images.cpp) and nothing else here asks
// which platform it is on.

// Images a page decodes itself, off the game's thread, handed over as textures.
class PageImages {
 public:
  enum class State { decoding, ready, failed };

  virtual ~PageImages() = default;
  // Starts decoding `file` (as the game names it: "env1.jpg") unless it is decoded or under
  // way; its state now.
  virtual State request(const std::string& file) = 0;
  // The decoded `file` as a texture, its size in `size`; null if it cannot be made. The
  // caller owns the texture.
  virtual SDL_Texture* texture(SDL_Renderer* renderer, const std::string& file,
                               PixelSize& size) = 0;
  // The same made a part at a time, so that no one call holds the page long: the texture
  // with no pixels yet, then fill() with 0, 1, ... in turn until it says the whole is in.
  enum class Fill { more, done, failed };
  virtual SDL_Texture* emptyTexture(SDL_Renderer* renderer, const std::string& file,
                                    PixelSize& size) = 0;
  virtual Fill fill(SDL_Texture* texture, const std::string& file, int part) = 0;
  // Lets go of what is held for requested files not in `live`.
  virtual void keepOnly(const std::set<std::string>& live) = 0;
};

// True where a page decodes the images: a page that plays, not a scripted run in one.
bool pageDecodesImages();
// The page's decoder where pageDecodesImages(), else null: the game decodes its own files.
std::unique_ptr<PageImages> pageImages();
// How many worker threads decode image files ahead of their first draw (none where the
// build has no threads: each file is then decoded when it is taken).
unsigned imageDecodeWorkers();

}  // namespace platform::sdl
