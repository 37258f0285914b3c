#pragma once

#include <string>

namespace platform::sdl {

// What FontLibrary::open gives in the page: the face at one pixel size as the canvas names
// it, and the whole pixels of its line box (the baseline `ascent` below its top), as the
// desktop's faces size the surfaces they draw into.
struct PageFont {
  std::string css;  // e.g. 18px "game ComicNeue-Bold"
  int ascent = 0;
  int height = 0;
};

}  // namespace platform::sdl
