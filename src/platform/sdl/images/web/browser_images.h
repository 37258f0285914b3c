#pragma once

#include <set>
#include <string>

#include "platform/services/system_services.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

// Images the page decodes itself (web/loader.js): the browser's decoder, off the main thread
// (createImageBitmap), on files fetched at the one scale the screen takes, and the bitmap
// uploaded straight into a texture, so that no pixel passes through the game's memory. A
// bitmap is kept while its file is on the stage, so a file shown by screen after screen (the
// question backdrop) is decoded once. Only in a page that plays; a scripted run in the page
// decodes its files itself, as on the desktop.
class BrowserImages {
 public:
  enum class State { decoding, ready, failed };

  // True when the page decodes the images (not a scripted run).
  static bool available();

  // Starts decoding `file` (as the game names it: "env1.jpg") unless it is decoded or under
  // way; its state now. A file that has not arrived is decoded once it has.
  State request(const std::string& file);
  // The decoded `file` as a texture, its size in `size`; null if it cannot be made. The
  // caller owns the texture.
  SDL_Texture* texture(SDL_Renderer* renderer, const std::string& file, PixelSize& size);
  // Lets go of the bitmaps of requested files not in `live`.
  void keepOnly(const std::set<std::string>& live);

 private:
  std::set<std::string> requested_;
};

}  // namespace platform::sdl
