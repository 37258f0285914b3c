#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <iostream>
#include <utility>

#include "platform/files/bounded_read.h"

namespace platform::sdl {

namespace {

constexpr int kFrequency = 44100;
constexpr int kStereo = 2;
// 23 ms at 44.1 kHz: the click follows the press closely, and closing the device at exit
// waits for at most one buffer.
constexpr int kChunkSize = 1024;

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path assetDir, AudioOptions options)
    : assetDir_(std::move(assetDir)) {
  if (!options.openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "no audio device: " << SDL_GetError() << '\n';
    return;
  }
  subsystem_ = true;
  // Loads the MP3 decoder up front; Mix_LoadWAV would otherwise try on first use anyway.
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kStereo, kChunkSize) != 0) {
    std::cerr << "no audio device: " << Mix_GetError() << '\n';
    return;
  }
  open_ = true;
  const int allocated = Mix_AllocateChannels(kChannels);
  // Free-channel plays must never cut off a sound the game addressed by number.
  Mix_ReserveChannels(options.reservedChannels);
  lastPlay_.resize(static_cast<std::size_t>(allocated));
}

SdlAudio::~SdlAudio() {
  if (open_) {
    Mix_HaltChannel(-1);  // the mixer must be done with a chunk before it is freed
    for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  if (subsystem_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

Sound SdlAudio::load(const std::string& file) {
  if (!open_) return Sound{-1, file};
  if (const auto found = byFile_.find(file); found != byFile_.end()) {
    return Sound{found->second, file};
  }
  const std::filesystem::path path = assetDir_ / file;
  // Read here rather than by Mix_LoadWAV: only a regular file up to the cap, never a device
  // or a FIFO, and a refused file is simply a missing sound.
  const BoundedRead read = readBoundedFile(path, kMaxSoundBytes);
  if (read.problem != ReadProblem::none) {
    std::cerr << "cannot load sound " << path.string() << ": " << describe(read.problem) << '\n';
    return Sound{-1, file};
  }
  SDL_RWops* source = SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()));
  // The chunk is decoded whole, so the bytes are not needed once this returns.
  Mix_Chunk* loaded = source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr;
  if (loaded == nullptr) {
    std::cerr << "cannot load sound " << path.string() << ": " << SDL_GetError() << '\n';
    return Sound{-1, file};
  }
  const int id = static_cast<int>(chunks_.size());
  chunks_.push_back(loaded);
  byFile_.emplace(file, id);
  return Sound{id, file};
}

void SdlAudio::play(const Sound& sound) {
  lastFreeChannel_ = -1;
  Mix_Chunk* c = chunk(sound);
  if (c == nullptr) return;
  const int channel = Mix_PlayChannel(-1, c, 0);
  if (channel < 0) return;  // every free channel busy: this one is dropped
  lastFreeChannel_ = channel;
  lastPlay_[static_cast<std::size_t>(channel)] = LastPlay{sound.id, ChannelPlay{channel, 0, {}}};
}

void SdlAudio::play(const Sound& sound, const ChannelPlay& how) {
  if (chunk(sound) == nullptr || !usable(how.channel)) return;
  start(sound.id, how);
}

void SdlAudio::start(int sound, const ChannelPlay& how) {
  const int ticks = how.limit ? static_cast<int>(how.limit->count()) : -1;
  const int channel =
      Mix_PlayChannelTimed(how.channel, chunks_[static_cast<std::size_t>(sound)], how.loops, ticks);
  if (channel >= 0) lastPlay_[static_cast<std::size_t>(channel)] = LastPlay{sound, how};
}

void SdlAudio::setVolume(int channel, double volume) {
  if (!usable(channel)) return;
  const double scaled = std::round(volume * MIX_MAX_VOLUME);
  // Written so that NaN lands on silence too.
  const int level =
      scaled > 0 ? (scaled < MIX_MAX_VOLUME ? static_cast<int>(scaled) : MIX_MAX_VOLUME) : 0;
  Mix_Volume(channel, level);
}

void SdlAudio::fadeOut(int channel, Millis duration) {
  if (!usable(channel)) return;
  Mix_FadeOutChannel(channel, static_cast<int>(duration.count()));
}

void SdlAudio::rewind(int channel) {
  if (!usable(channel) || Mix_Playing(channel) == 0) return;
  const std::optional<LastPlay>& last = lastPlay_[static_cast<std::size_t>(channel)];
  if (!last) return;
  // SDL_mixer has no seek for chunks; playing again on the channel restarts from the top.
  start(last->sound, last->how);
}

void SdlAudio::stop(int channel) {
  if (!usable(channel)) return;
  Mix_HaltChannel(channel);
}

void SdlAudio::pauseAll() {
  if (open_) Mix_Pause(-1);
}

void SdlAudio::resumeAll() {
  if (open_) Mix_Resume(-1);
}

bool SdlAudio::isPlaying(int channel) const {
  return usable(channel) && Mix_Playing(channel) != 0;
}

bool SdlAudio::anyPlaying() const {
  return open_ && Mix_Playing(-1) != 0;
}

int SdlAudio::volume(int channel) const {
  return usable(channel) ? Mix_Volume(channel, -1) : 0;
}

bool SdlAudio::usable(int channel) const {
  return open_ && channel >= 0 && channel < static_cast<int>(lastPlay_.size());
}

Mix_Chunk* SdlAudio::chunk(const Sound& sound) const {
  if (!open_ || !sound.valid() || sound.id >= static_cast<int>(chunks_.size())) return nullptr;
  return chunks_[static_cast<std::size_t>(sound.id)];
}

}  // namespace platform::sdl
