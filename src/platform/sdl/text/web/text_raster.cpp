// The page draws each line with the browser's canvas text into an offscreen canvas and reads
// it back into a surface: the glyphs over their rim, stroked with round joins `outline`
// pixels out, in a surface that much larger on every side, as the desktop's outlined faces
// draw it. The pixels come back unpremultiplied, as SDL_ttf's blended surfaces are.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <iostream>

#include "platform/sdl/text/font_library.h"
#include "platform/sdl/text/text_textures.h"
#include "platform/sdl/text/web/page_font.h"

// clang-format off
// The width in whole pixels of the line and its rim; 0 for a line that draws nothing.
EM_JS(int, page_text_width_px, (const char* css, const char* text, int outline), {
  var context = Module.gameTextContext;
  if (!context) context = Module.gameTextContext = Module.textCanvas().getContext('2d');
  context.fontKerning = 'normal';
  context.font = UTF8ToString(css);
  var width = Math.ceil(context.measureText(UTF8ToString(text)).width - 1e-6);
  return width > 0 ? width + 2 * outline : 0;
});

// Draws the line into `pixels` (RGBA rows of `pitch` bytes, `width` x `height`).
EM_JS(int, page_text_draw, (const char* css, const char* text, int rgb, int outline,
                             int outlineRgb, int ascent, int width, int height, char* pixels,
                             int pitch), {
  var canvas = Module.gameTextCanvas;
  if (!canvas) canvas = Module.gameTextCanvas = Module.textCanvas();
  if (canvas.width < width) canvas.width = width;
  if (canvas.height < height) canvas.height = height;
  var context = canvas.getContext('2d', {willReadFrequently: true});
  context.clearRect(0, 0, width, height);
  context.font = UTF8ToString(css);
  context.fontKerning = 'normal';
  context.textBaseline = 'alphabetic';
  context.textAlign = 'left';
  function colour(c) { return 'rgb(' + ((c >> 16) & 255) + ',' + ((c >> 8) & 255) + ',' + (c & 255) + ')'; }
  var line = UTF8ToString(text);
  if (outline > 0) {
    context.lineJoin = 'round';
    context.lineWidth = 2 * outline;
    context.strokeStyle = colour(outlineRgb);
    context.strokeText(line, outline, outline + ascent);
  }
  context.fillStyle = colour(rgb);
  context.fillText(line, outline, outline + ascent);
  var data = context.getImageData(0, 0, width, height).data;
  for (var y = 0; y < height; y++) {
    HEAPU8.set(data.subarray(y * width * 4, (y + 1) * width * 4), pixels + y * pitch);
  }
  return 1;
});
// clang-format on

namespace platform::sdl {

SDL_Surface* TextTextures::rasterise(const Look& look, const std::string& line) const {
  const auto* font = static_cast<const PageFont*>(fonts_.open(look.font, look.pixelSize));
  if (!font) return nullptr;
  const char* css = font->css.c_str();
  const int outline = std::max(0, look.outlinePixels);
  const int width = page_text_width_px(css, line.c_str(), outline);
  const int ascent = font->ascent;
  const int height = font->height + 2 * outline;
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    std::cerr << "cannot draw text \"" << line << "\": " << SDL_GetError() << '\n';
    return nullptr;
  }
  page_text_draw(css, line.c_str(), static_cast<int>(look.rgb), outline,
                 static_cast<int>(look.outlineRgb), ascent, width, height,
                 static_cast<char*>(surface->pixels), surface->pitch);
  return surface;
}

}  // namespace platform::sdl
