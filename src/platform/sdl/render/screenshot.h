#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "platform/sdl/render/pixel_image.h"

struct SDL_Renderer;

namespace platform::sdl {

// What has been drawn since the last present, at the output's resolution. Must be called
// before the frame is presented: afterwards the back buffer's contents are undefined.
std::optional<PixelImage> readPixels(SDL_Renderer* renderer, std::ostream& errors);

// Writes a PNG, making the folders on its path; false (with a message) when it cannot.
bool savePng(const PixelImage& image, const std::filesystem::path& file, std::ostream& errors);

}  // namespace platform::sdl
