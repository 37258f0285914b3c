#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/text/system_fonts.h"

namespace platform::sdl {

// What fontconfig chose for a face: it always chooses something, so the caller compares the
// families to learn whether the face asked for is installed.
struct FontMatch {
  std::string file;                   // empty when fontconfig found no font at all
  std::vector<std::string> families;  // every family name the chosen file carries
  // False for a file cut without hinting of its own: FreeType would otherwise run its
  // auto-hinter on every glyph, which costs more than the glyph itself.
  bool hinted = true;
  bool hasFamily(const std::string& family) const;
};

// The system's font configuration and font list, loaded by its own owner and released with
// it: fontconfig's implicit default would stay until the process ends, and part of it is
// never freed at all.
class FontMatcher {
 public:
  FontMatcher();  // an empty configuration if the system's cannot be loaded
  ~FontMatcher();
  FontMatcher(const FontMatcher&) = delete;
  FontMatcher& operator=(const FontMatcher&) = delete;

  FontMatch match(const FontFace& face) const;

 private:
  struct Config;
  std::unique_ptr<Config> config_;
};

}  // namespace platform::sdl
