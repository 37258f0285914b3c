/*
 * Opens the shared library through SDL's loader and fills a table of function pointers one symbol
 * at a time, so that a caller gets the table complete or not at all.
 */
#include "platform/sdl/audio/desktop/mixer_library.h"

#include <SDL_loadso.h>

namespace platform::sdl {

namespace {

// Function is deduced from the field passed as `into`, so the pointer takes that field's
// signature. The cast checks nothing, so name and field must be matched by hand.
template <typename Function>
bool resolve(void* library, const char* name, Function& into, std::string& problem) {
  into = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  if (into == nullptr) problem = SDL_GetError();
  return into != nullptr;
}

}  // namespace

std::unique_ptr<const MixerLibrary> loadMixerLibrary(const char* file, std::string& problem) {
  void* library = SDL_LoadObject(file);
  if (library == nullptr) {
    problem = SDL_GetError();
    return nullptr;
  }
  auto mixer = std::make_unique<MixerLibrary>();
  MixerLibrary& m = *mixer;
  // The chain stops at the first symbol not found, so `problem` keeps that one's error: with
  // Mix_Volume missing, Mix_HaltChannel is never looked up and the half-filled table is dropped.
  const bool whole = resolve(library, "Mix_Init", m.init, problem) &&
                     resolve(library, "Mix_Quit", m.quit, problem) &&
                     resolve(library, "Mix_OpenAudio", m.openAudio, problem) &&
                     resolve(library, "Mix_CloseAudio", m.closeAudio, problem) &&
                     resolve(library, "Mix_AllocateChannels", m.allocateChannels, problem) &&
                     resolve(library, "Mix_ReserveChannels", m.reserveChannels, problem) &&
                     resolve(library, "Mix_LoadWAV_RW", m.loadWavRw, problem) &&
                     resolve(library, "Mix_FreeChunk", m.freeChunk, problem) &&
                     resolve(library, "Mix_PlayChannelTimed", m.playChannelTimed, problem) &&
                     resolve(library, "Mix_Volume", m.volume, problem) &&
                     resolve(library, "Mix_HaltChannel", m.haltChannel, problem) &&
                     resolve(library, "Mix_Playing", m.playing, problem) &&
                     resolve(library, "Mix_Pause", m.pause, problem) &&
                     resolve(library, "Mix_Resume", m.resume, problem);
  if (!whole) return nullptr;
  return mixer;
}

}  // namespace platform::sdl
