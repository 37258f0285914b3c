#pragma once

// MixerLibrary: SDL_mixer, loaded when the sound device first opens rather than with the game.
// The mixer brings about twenty libraries of its own (a MIDI synthesiser with glib, JACK,
// tracker and Ogg decoders); loading them with the game cost every launch a few milliseconds
// before a first frame that plays no sound.

#include <SDL_mixer.h>

#include <memory>
#include <string>

namespace platform::sdl {

// The mixer's functions the sound uses, each resolved by name from the loaded library.
struct MixerLibrary {
  decltype(&Mix_Init) init = nullptr;
  decltype(&Mix_Quit) quit = nullptr;
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_ReserveChannels) reserveChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
  decltype(&Mix_Pause) pause = nullptr;
  decltype(&Mix_Resume) resume = nullptr;
};

// The library file the desktop loads.
inline constexpr const char* kMixerLibraryFile = "libSDL2_mixer-2.0.so.0";

// The mixer from `file`, every function resolved; null, with `problem` saying why, when the
// file cannot be loaded or lacks one of them. The library stays loaded for the rest of the
// process: the loader holds one copy however often it is asked, and some of the libraries the
// mixer brings cannot be unloaded safely.
std::unique_ptr<const MixerLibrary> loadMixerLibrary(const char* file, std::string& problem);

}  // namespace platform::sdl
