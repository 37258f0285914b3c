/*
 * Loads the pictures one at a time, averages each down straight into its cell of a single RGB
 * buffer, and hands the finished buffer to savePng. The first picture sets the cell size and
 * allocates the buffer, so it must be handled before anything is pasted. A picture that fails to
 * load or does not fit the cells ends the work before any PNG is written.
 */
#include "platform/sdl/render/contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/sdl/render/pixel_image.h"
#include "platform/sdl/render/screenshot.h"

namespace platform::sdl {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Null if either the load or the conversion fails. Converting to RGB24 lets paste() count on three
// bytes a pixel whatever the file held.
SurfacePtr loadRgb(const std::filesystem::path& file) {
  SurfacePtr loaded(IMG_Load(file.string().c_str()), SDL_FreeSurface);
  if (!loaded) return {nullptr, SDL_FreeSurface};
  return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0),
                    SDL_FreeSurface);
}

// Averages each shrink x shrink block of `picture` into one pixel of `sheet` at (left, top).
void paste(const SDL_Surface& picture, int shrink, PixelImage& sheet, int left, int top) {
  const auto* pixels = static_cast<const std::uint8_t*>(picture.pixels);
  // Whole blocks only: at shrink 4 a picture 103 wide gives 25 columns, and its last 3 pixels are
  // left out.
  for (int y = 0; y < picture.h / shrink; ++y) {
    for (int x = 0; x < picture.w / shrink; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        int sum = 0;
        for (int dy = 0; dy < shrink; ++dy) {
          for (int dx = 0; dx < shrink; ++dx) {
            // Source rows are stepped by pitch, as SDL may pad them; the sheet's rows are packed
            // tight.
            sum += pixels[(y * shrink + dy) * picture.pitch + (x * shrink + dx) * 3 + channel];
          }
        }
        const auto at = (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(sheet.width) +
                         static_cast<std::size_t>(left + x)) *
                            3 +
                        static_cast<std::size_t>(channel);
        sheet.rgb[at] = static_cast<std::uint8_t>(sum / (shrink * shrink));
      }
    }
  }
}

}  // namespace

bool writeContactSheet(const std::vector<std::filesystem::path>& pictures, int columns, int shrink,
                       const std::filesystem::path& sheet, std::ostream& errors) {
  PixelImage out;
  int cellWidth = 0, cellHeight = 0;
  // Rounded up, so a part-filled last row gets its space: 7 pictures in 3 columns make 3 rows.
  const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const SurfacePtr picture = loadRgb(pictures[i]);
    if (!picture) {
      errors << "cannot read " << pictures[i].string() << ": " << IMG_GetError() << '\n';
      return false;
    }
    if (i == 0) {
      cellWidth = picture->w / shrink;
      cellHeight = picture->h / shrink;
      out.width = cellWidth * columns;
      out.height = cellHeight * rows;
      // Zeroed, so cells left over in the last row stay black.
      out.rgb.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3,
                     0);
    } else if (picture->w / shrink != cellWidth || picture->h / shrink != cellHeight) {
      errors << pictures[i].string() << ": not the size of the first picture\n";
      return false;
    }
    // With 3 columns, picture 4 lands in column 1, row 1.
    const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    paste(*picture, shrink, out, column * cellWidth, row * cellHeight);
  }
  return savePng(out, sheet, errors);
}

}  // namespace platform::sdl
