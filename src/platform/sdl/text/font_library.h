#pragma once

// text/: the faces the game writes with.
//   Asked: by the engine, to measure text in content units (FontMetrics); by render/, for the
//   opened face at a pixel size and the textures of the texts on the stage.
//   Owns: every opened face. The desktop measures and draws with SDL_ttf over the faces
//   fontconfig finds (desktop/); the page with the browser's canvas text over the faces
//   it bundles, which it loads after the title's first frame, before it lets anything
//   measure (web/). How a face's
//   file is found is font_lookup.h; how a line is drawn, text_textures.h.
//   Thread: the main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/display/font_metrics.h"
#include "platform/run/game_description.h"

namespace platform::sdl {

// Finds the face for each of the game's system font names (the game's table of stand-ins, or
// the name itself as a family) and measures with it at the sizes asked for, without a window.
// Metrics are in content units: a size-S font is measured at S pixels, a line as wide as the
// whole pixels it is drawn in. A face that is not there falls back to another, with a warning.
class FontLibrary : public FontMetrics {
 public:
  explicit FontLibrary(std::vector<FontStandIn> standIns);
  ~FontLibrary() override;

  double lineWidth(std::string_view font, double size, std::string_view utf8) const override;
  double lineHeight(std::string_view font, double size) const override;
  bool hasGlyph(std::string_view font, char32_t codePoint) const override;

  // The file fontconfig gave for a system font name; empty only when no font is installed.
  std::string fileFor(std::string_view font) const;
  // The opened font at a pixel size (for rendering at the output scale), or null when it cannot
  // be opened: a TTF_Font* on the desktop, a PageFont* (web/page_font.h) in the page.
  // With an outline, an instance of its own that draws each glyph's rim `outline` pixels wide.
  void* open(std::string_view font, int pixelSize, int outline = 0) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::sdl
