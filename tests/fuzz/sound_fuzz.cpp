// Sound files through the mixer's real decoder, behind the checks that take only MP3 and refuse,
// from the frame headers, a sound too long to hold decoded.
#include <SDL.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/sdl/audio/desktop/mixer_library.h"
#include "platform/sdl/audio/desktop/sdl_audio.h"

namespace {

std::unique_ptr<const platform::sdl::MixerLibrary> mixer;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The mixer decodes only for an open device; the dummy one plays nothing.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string problem;
  mixer = platform::sdl::loadMixerLibrary(platform::sdl::kMixerLibraryFile, problem);
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || !mixer ||
      mixer->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem;
  Mix_Chunk* chunk = platform::sdl::decodeSound(
      *mixer, std::string_view(reinterpret_cast<const char*>(data), size),
      platform::sdl::SdlAudio::kMaxSoundMillis, problem);
  if (chunk) mixer->freeChunk(chunk);
  return 0;
}
