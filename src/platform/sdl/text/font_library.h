#pragma once

// text/: the faces the game writes with.
//   Asked: by the engine, to measure text in content units (FontMetrics); by render/, for the
//   opened face at a pixel size and the textures of the texts on the stage.
//   Owns: SDL_ttf and every opened face. How a face is found differs by platform
//   (font_lookup.h): fontconfig on the desktop (desktop/), the faces bundled in the page's
//   /fonts/ folder (web/).
//   Thread: the main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/display/font_metrics.h"
#include "platform/run/game_description.h"

namespace platform::sdl {

// Finds the installed face for each of the game's system font names through fontconfig (the
// game's table of stand-ins, or the name itself as a family) and opens it with SDL_ttf at the
// sizes asked for. Starts SDL_ttf itself, so it measures without a window. Metrics are in
// content units: a size-S font is opened at S. A face that is not installed falls back to
// fontconfig's choice, with a warning.
class FontLibrary : public FontMetrics {
 public:
  explicit FontLibrary(std::vector<FontStandIn> standIns);
  ~FontLibrary() override;

  double lineWidth(std::string_view font, double size, std::string_view utf8) const override;
  double lineHeight(std::string_view font, double size) const override;
  bool hasGlyph(std::string_view font, char32_t codePoint) const override;

  // The file fontconfig gave for a system font name; empty only when no font is installed.
  std::string fileFor(std::string_view font) const;
  // The opened font at a pixel size (for rendering at the output scale); a TTF_Font*, or null
  // when it cannot be opened. With an outline, an instance of its own that draws each glyph's
  // rim `outline` pixels wide.
  void* open(std::string_view font, int pixelSize, int outline = 0) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::sdl
