/*
 * Turns a failed load into one stderr line with the full path and a Sound whose id is -1.
 */
#include "platform/sdl/audio/platform_audio.h"

#include <iostream>

namespace platform::sdl {

Sound refusedSound(const std::filesystem::path& assetDir, const std::string& file,
                   const std::string& why) {
  std::cerr << "cannot load sound " << (assetDir / file).string() << ": " << why << '\n';
  return Sound{-1, file};
}

}  // namespace platform::sdl
