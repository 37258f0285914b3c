#pragma once

#include <set>
#include <string>

#include "platform/sdl/images/platform_images.h"

namespace platform::sdl {

// Images the page decodes itself (web/loader.js): the browser's decoder, off the main thread
// (createImageBitmap), on files fetched at the one scale the screen takes, and the bitmap
// uploaded straight into a texture, a band of rows at a time, so that no pixel passes through
// the game's memory. A
// bitmap is kept while its file is on the stage, so a file shown by screen after screen (the
// question backdrop) is decoded once. Only in a page that plays; a scripted run in the page
// decodes its files itself, as on the desktop.
class BrowserImages : public PageImages {
 public:
  // True when the page decodes the images (not a scripted run).
  static bool available();

  // A file that has not arrived is decoded once it has.
  State request(const std::string& file) override;
  SDL_Texture* texture(SDL_Renderer* renderer, const std::string& file, PixelSize& size) override;
  // A part is one of the bands of rows the page keeps the decoded file in.
  SDL_Texture* emptyTexture(SDL_Renderer* renderer, const std::string& file,
                            PixelSize& size) override;
  Fill fill(SDL_Texture* texture, const std::string& file, int part) override;
  // Lets go of the bitmaps of requested files not in `live`.
  void keepOnly(const std::set<std::string>& live) override;

 private:
  std::set<std::string> requested_;
};

}  // namespace platform::sdl
