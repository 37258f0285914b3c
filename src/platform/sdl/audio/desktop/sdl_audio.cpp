#include "platform/sdl/audio/desktop/sdl_audio.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/sdl/audio/desktop/mixer_library.h"

namespace platform::sdl {

namespace {

constexpr int kFrequency = 44100;
constexpr int kStereo = 2;
// 23 ms at 44.1 kHz: the click follows the press closely, and closing the device at exit
// waits for at most one buffer.
constexpr int kChunkSize = 1024;
// A fade's level moves this often: the mixer's own fade moves once a buffer (23 ms).
constexpr auto kFadeStep = std::chrono::milliseconds(20);

}  // namespace

Mix_Chunk* decodeSound(const MixerLibrary& mixer, std::string_view bytes, long maxMillis,
                       std::string& problem) {
  // The mixer would take any format it knows and hold it decoded whole, however long.
  if (const auto why = soundRefusal(bytes, maxMillis)) {
    problem = *why;
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The chunk is decoded whole, so the bytes are not needed once this returns.
  Mix_Chunk* loaded = source != nullptr ? mixer.loadWavRw(source, 1) : nullptr;
  if (loaded == nullptr) problem = SDL_GetError();
  return loaded;
}

SdlAudio::SdlAudio(std::filesystem::path assetDir, AudioOptions options)
    : assetDir_(std::move(assetDir)),
      reservedChannels_(options.reservedChannels),
      later_(options.openDevice && options.openLater),
      deviceToOpen_(options.openDevice) {
  if (!later_) openDevice();
}

bool SdlAudio::openDevice() {
  if (!deviceToOpen_) return open_;
  deviceToOpen_ = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "no audio device: " << SDL_GetError() << '\n';
    undecoded_.clear();
    return false;
  }
  subsystem_ = true;
  std::string problem;
  mixer_ = loadMixerLibrary(kMixerLibraryFile, problem);
  if (!mixer_) {
    std::cerr << "no audio device: cannot load " << kMixerLibraryFile << ": " << problem << '\n';
    undecoded_.clear();
    return false;
  }
  // Loads the MP3 decoder up front; a sound's load would otherwise try on first use anyway.
  mixer_->init(MIX_INIT_MP3);
  if (mixer_->openAudio(kFrequency, MIX_DEFAULT_FORMAT, kStereo, kChunkSize) != 0) {
    std::cerr << "no audio device: " << SDL_GetError() << '\n';
    undecoded_.clear();
    return false;
  }
  open_ = true;
  const int allocated = mixer_->allocateChannels(kChannels);
  // Free-channel plays must never cut off a sound the game addressed by number.
  mixer_->reserveChannels(reservedChannels_);
  lastPlay_.resize(static_cast<std::size_t>(allocated));
  return true;
}

bool SdlAudio::loadPending() {
  if (deviceToOpen_) {
    openDevice();
  } else if (!undecoded_.empty()) {
    decode(undecoded_.begin()->first);
  }
  return pending();
}

void SdlAudio::decode(int id) {
  const auto waiting = undecoded_.find(id);
  if (waiting == undecoded_.end() || !openDevice()) return;
  std::string problem;
  Mix_Chunk* loaded = decodeSound(*mixer_, waiting->second.bytes, kMaxSoundMillis, problem);
  if (loaded == nullptr) {
    std::cerr << "cannot load sound " << (assetDir_ / waiting->second.file).string() << ": "
              << problem << '\n';
  }
  chunks_[static_cast<std::size_t>(id)] = loaded;
  undecoded_.erase(waiting);
}

SdlAudio::~SdlAudio() {
  if (fader_.joinable()) {
    {
      std::lock_guard lock(fadesLock_);
      fadesEnd_ = true;
    }
    fadesChanged_.notify_all();
    fader_.join();
  }
  if (open_) {
    mixer_->haltChannel(-1);  // the mixer must be done with a chunk before it is freed
    for (Mix_Chunk* c : chunks_) mixer_->freeChunk(c);
    mixer_->closeAudio();
  }
  if (mixer_) mixer_->quit();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Sound SdlAudio::load(const std::string& file) {
  if (!open_ && !deviceToOpen_) return Sound{-1, file};
  if (const auto found = byFile_.find(file); found != byFile_.end()) {
    return Sound{found->second, file};
  }
  // Read here rather than by Mix_LoadWAV, so that a refused file is simply a missing sound.
  SoundFile read = readSoundFile(assetDir_ / file, later_);
  if (read.problem) return refusedSound(assetDir_, file, *read.problem);
  Mix_Chunk* loaded = nullptr;
  if (!later_) {
    std::string problem;
    loaded = decodeSound(*mixer_, read.bytes, kMaxSoundMillis, problem);
    if (loaded == nullptr) return refusedSound(assetDir_, file, problem);
  }
  const int id = static_cast<int>(chunks_.size());
  chunks_.push_back(loaded);
  if (later_) undecoded_.emplace(id, Undecoded{file, std::move(read.bytes)});
  byFile_.emplace(file, id);
  return Sound{id, file};
}

void SdlAudio::play(const Sound& sound) {
  lastFreeChannel_ = -1;
  Mix_Chunk* c = chunk(sound);
  if (c == nullptr) return;
  const int channel = mixer_->playChannelTimed(-1, c, 0, -1);
  if (channel < 0) return;  // every free channel busy: this one is dropped
  lastFreeChannel_ = channel;
  lastPlay_[static_cast<std::size_t>(channel)] = LastPlay{sound.id, ChannelPlay{channel, 0, {}}};
}

void SdlAudio::play(const Sound& sound, const ChannelPlay& how) {
  if (chunk(sound) == nullptr || !usable(how.channel)) return;
  start(sound.id, how);
}

void SdlAudio::start(int sound, const ChannelPlay& how) {
  dropFade(how.channel);
  const int ticks = how.limit ? static_cast<int>(how.limit->count()) : -1;
  const int channel = mixer_->playChannelTimed(
      how.channel, chunks_[static_cast<std::size_t>(sound)], how.loops, ticks);
  if (channel >= 0) lastPlay_[static_cast<std::size_t>(channel)] = LastPlay{sound, how};
}

void SdlAudio::setVolume(int channel, double volume) {
  openDevice();  // a level set before the device opened is kept
  if (!usable(channel)) return;
  const double scaled = std::round(volume * MIX_MAX_VOLUME);
  // Written so that NaN lands on silence too.
  const int level =
      scaled > 0 ? (scaled < MIX_MAX_VOLUME ? static_cast<int>(scaled) : MIX_MAX_VOLUME) : 0;
  std::lock_guard lock(fadesLock_);
  const auto fade = fades_.find(channel);
  if (fade == fades_.end()) {
    mixer_->volume(channel, level);
    return;
  }
  // Mid-fade the level is the channel's own, kept once the fade ends; the fade goes on under
  // it, from the same share of it as it began from.
  Fade& f = fade->second;
  const double share = f.from > 0 ? static_cast<double>(f.start) / f.from : 1.0;
  f.from = level;
  f.start = static_cast<int>(std::lround(level * share));
  mixer_->volume(channel, static_cast<int>(std::lround(f.start * (1 - f.elapsed / f.millis))));
}

void SdlAudio::fadeOut(int channel, Millis duration) {
  if (!usable(channel) || mixer_->playing(channel) == 0) return;
  if (duration <= Millis{0}) return stop(channel);
  {
    std::lock_guard lock(fadesLock_);
    // Over a fade under way, the new one goes on from the level heard now, and the channel
    // still gets back the level the first began from.
    const int heard = mixer_->volume(channel, -1);
    const auto under = fades_.find(channel);
    const int from = under != fades_.end() ? under->second.from : heard;
    fades_[channel] = Fade{from, static_cast<double>(duration.count()), 0, heard};
    if (!fader_.joinable()) fader_ = std::thread([this] { fade(); });
  }
  fadesChanged_.notify_all();
}

void SdlAudio::dropFade(int channel) {
  std::lock_guard lock(fadesLock_);
  const auto fade = fades_.find(channel);
  if (fade == fades_.end()) return;
  mixer_->volume(channel, fade->second.from);  // as a fade that runs out leaves it
  fades_.erase(fade);
}

void SdlAudio::fade() {
  std::unique_lock lock(fadesLock_);
  auto last = std::chrono::steady_clock::now();
  while (!fadesEnd_) {
    if (fades_.empty() || fadesPaused_) {
      fadesChanged_.wait(lock);
      last = std::chrono::steady_clock::now();  // the time waited is no fade's
      continue;
    }
    fadesChanged_.wait_for(lock, kFadeStep);
    if (fadesEnd_ || fadesPaused_) continue;
    const auto now = std::chrono::steady_clock::now();
    const double step = std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
    // The mixer's calls take its own lock, which its mixing thread holds only briefly.
    for (auto it = fades_.begin(); it != fades_.end();) {
      const int channel = it->first;
      Fade& f = it->second;
      f.elapsed += step;
      if (f.elapsed >= f.millis || mixer_->playing(channel) == 0) {
        mixer_->haltChannel(channel);
        mixer_->volume(channel, f.from);  // as the mixer's fade leaves it
        it = fades_.erase(it);
        continue;
      }
      mixer_->volume(channel, static_cast<int>(std::lround(f.start * (1 - f.elapsed / f.millis))));
      ++it;
    }
  }
}

void SdlAudio::rewind(int channel) {
  if (!usable(channel) || mixer_->playing(channel) == 0) return;
  const std::optional<LastPlay>& last = lastPlay_[static_cast<std::size_t>(channel)];
  if (!last) return;
  // SDL_mixer has no seek for chunks; playing again on the channel restarts from the top.
  start(last->sound, last->how);
}

void SdlAudio::stop(int channel) {
  if (!usable(channel)) return;
  dropFade(channel);
  mixer_->haltChannel(channel);
}

void SdlAudio::pauseAll() {
  if (!open_) return;
  {
    std::lock_guard lock(fadesLock_);
    fadesPaused_ = true;
  }
  mixer_->pause(-1);
}

void SdlAudio::resumeAll() {
  if (!open_) return;
  mixer_->resume(-1);
  {
    std::lock_guard lock(fadesLock_);
    fadesPaused_ = false;
  }
  fadesChanged_.notify_all();
}

bool SdlAudio::isPlaying(int channel) const {
  return usable(channel) && mixer_->playing(channel) != 0;
}

bool SdlAudio::anyPlaying() const {
  return open_ && mixer_->playing(-1) != 0;
}

int SdlAudio::volume(int channel) const {
  return usable(channel) ? mixer_->volume(channel, -1) : 0;
}

bool SdlAudio::usable(int channel) const {
  return open_ && channel >= 0 && channel < static_cast<int>(lastPlay_.size());
}

Mix_Chunk* SdlAudio::chunk(const Sound& sound) {
  if (!sound.valid() || sound.id >= static_cast<int>(chunks_.size())) return nullptr;
  decode(sound.id);  // asked for before its turn: decoded now
  if (!open_) return nullptr;
  return chunks_[static_cast<std::size_t>(sound.id)];
}

std::unique_ptr<PlatformAudio> makePlatformAudio(std::filesystem::path assetDir,
                                                 AudioOptions options) {
  return std::make_unique<SdlAudio>(std::move(assetDir), options);
}

}  // namespace platform::sdl
