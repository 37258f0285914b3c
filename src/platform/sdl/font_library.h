#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/font_metrics.h"

namespace platform::sdl {

// Finds the installed face for each of the game's system font names through fontconfig
// ("marker felt" -> a felt-tip marker face, "chalkduster" -> a chalk face, "arial" -> a
// metric-compatible Arial) and opens it with SDL_ttf at the sizes asked for.
// Needs TTF_Init to have run. Metrics are in content units: a size-S font is opened at S.
class FontLibrary : public FontMetrics {
 public:
  FontLibrary();
  ~FontLibrary() override;

  double lineWidth(std::string_view font, double size, std::string_view utf8) const override;
  double lineHeight(std::string_view font, double size) const override;

  // The file fontconfig gave for a system font name; empty if the mapped family is missing.
  std::string fileFor(std::string_view font) const;
  // The opened font at a pixel size (for rendering at the output scale); a TTF_Font*.
  void* open(std::string_view font, int pixelSize) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::sdl
