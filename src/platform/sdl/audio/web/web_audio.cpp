#include "platform/sdl/audio/web/web_audio.h"

#include <emscripten.h>

#include <memory>
#include <utility>

namespace platform::sdl {

namespace {

// The page's side: Module.sounds holds the channels and the loaded sounds. A play starts at
// the context's current time; while the context is suspended (the tab hidden, the game paused,
// no gesture yet) its clock stands still, so a limit or a fade counts only time heard.
// clang-format off
EM_JS(int, soundsOpen, (int channels, int reserved), {
  var state = Module.sounds || (Module.sounds = {sounds: [], channels: [], paused: false});
  if (state.channels.length) return 1;
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  state.reserved = reserved;
  for (var i = 0; i < channels; i++) state.channels.push({gain: null, volume: 1, play: null});
  // The device's context is the one the page made at the first gesture (web/page.js), or one
  // made at the first play: the first context a browser makes starts its audio service, one
  // of the page's longest calls, which the title need not wait for. Until then the sounds are
  // decoded by an offline context, whose buffers any context plays.
  var context = null;
  state.device = function () {
    if (context || state.noDevice) return context;
    Module.SDL2 = Module.SDL2 || {};
    try {
      context = Module.SDL2.audioContext || (Module.SDL2.audioContext = new Context());
    } catch (e) {
      console.error('no audio device: ' + e);
      state.noDevice = true;
      return null;
    }
    state.context = context;
    state.channels.forEach(function (channel) {
      channel.gain = context.createGain();
      channel.gain.gain.value = channel.volume;
      channel.gain.connect(context.destination);
    });
    if (state.paused && context.state === 'running') context.suspend();
    return context;
  };
  // The context's clock runs on the audio thread and may move between two calls of one task:
  // a play and the fade the game asks for with it must count from the same instant, or the
  // fade ends a render quantum after the limit cuts the sound.
  var taskTime = null;
  state.now = function () {
    if (taskTime === null) {
      taskTime = context.currentTime;
      Promise.resolve().then(function () { taskTime = null; });
    }
    return taskTime;
  };
  var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
  var decoder = null;
  function decoding() {
    if (Module.SDL2 && Module.SDL2.audioContext) return state.device();
    if (!decoder && Offline) decoder = new Offline(1, 1, 44100);
    return decoder || state.device();
  }
  state.decode = function (id) {
    var sound = state.sounds[id];
    if (!sound || sound.decoding) return;
    sound.decoding = true;
    var bytes = sound.bytes;
    sound.bytes = null;
    var decoded = function (buffer) {
      sound.buffer = buffer;
      sound.waiting.forEach(function (entry) {
        if (state.channels[entry[0]].play === entry[1]) state.begin(entry[0], entry[1]);
      });
      sound.waiting = [];
    };
    var failed = function (error) {
      console.error('cannot load sound ' + sound.path + ': ' + (error && error.message || error));
      sound.failed = true;
      sound.waiting.forEach(function (entry) {
        if (state.channels[entry[0]].play === entry[1]) state.channels[entry[0]].play = null;
      });
      sound.waiting = [];
    };
    var by = decoding();
    if (!by) return failed('no audio device');
    // Older Safari knows only the callback form.
    var promise = by.decodeAudioData(bytes, decoded, failed);
    if (promise && promise.catch) promise.catch(function () {});
  };
  state.begin = function (number, play) {
    var context = state.device();
    if (!context) {
      state.channels[number].play = null;
      return;
    }
    var buffer = state.sounds[play.sound].buffer;
    var source = context.createBufferSource();
    source.buffer = buffer;
    var fade = context.createGain();
    source.connect(fade);
    fade.connect(state.channels[number].gain);
    // Once through ends by itself; loops < 0 is until stopped.
    var length = Infinity;
    if (play.loops !== 0) source.loop = true;
    if (play.loops > 0) length = buffer.duration * (play.loops + 1);
    if (play.limit >= 0) length = Math.min(length, play.limit / 1000);
    source.onended = function () {
      if (state.channels[number].play === play) state.channels[number].play = null;
      fade.disconnect();
    };
    var now = state.now();
    play.source = source;
    play.fade = fade;
    play.stopAt = now + length;
    source.start(now);
    if (length !== Infinity) source.stop(play.stopAt);
    if (play.fadeMillis !== undefined) state.fade(number, play.fadeMillis);
  };
  state.stop = function (number) {
    var play = state.channels[number].play;
    state.channels[number].play = null;
    if (play && play.source) play.source.stop();
  };
  state.fade = function (number, millis) {
    var play = state.channels[number].play;
    if (!play) return;
    if (millis <= 0) return state.stop(number);
    if (!play.source) {  // still decoding: faded from its start
      play.fadeMillis = millis;
      return;
    }
    var now = state.now();
    var end = now + millis / 1000;
    var gain = play.fade.gain;
    gain.cancelScheduledValues(now);
    gain.setValueAtTime(gain.value, now);
    gain.linearRampToValueAtTime(0, end);
    // A later stop replaces an earlier one: the sooner of the limit and the fade's end.
    if (end < play.stopAt) {
      play.stopAt = end;
      play.source.stop(end);
    }
  };
  state.play = function (id, number, loops, limit) {
    var sound = state.sounds[id];
    if (!sound || sound.failed) return -1;
    if (number < 0) {
      for (var i = state.reserved; i < state.channels.length && number < 0; i++) {
        if (!state.channels[i].play) number = i;
      }
      if (number < 0) return -1;  // every free channel busy: this one is dropped
    }
    state.stop(number);
    var play = {sound: id, loops: loops, limit: limit, source: null};
    state.channels[number].play = play;
    if (sound.buffer) {
      state.begin(number, play);
    } else {  // played before its decode: started once decoded
      sound.waiting.push([number, play]);
      state.decode(id);
    }
    return number;
  };
  return 1;
});

EM_JS(void, soundsKeep, (int id, const char* bytes, int size, const char* path), {
  var state = Module.sounds || (Module.sounds = {sounds: [], channels: [], paused: false});
  state.sounds[id] = {bytes: HEAPU8.slice(bytes, bytes + size).buffer, path: UTF8ToString(path),
                      waiting: []};
});

EM_JS(void, soundsDecode, (int id), { Module.sounds.decode(id); });

EM_JS(int, soundsPlay, (int id, int channel, int loops, int limit), {
  return Module.sounds.play(id, channel, loops, limit);
});

EM_JS(void, soundsVolume, (int channel, double volume), {
  var kept = Module.sounds.channels[channel];
  kept.volume = volume;
  if (kept.gain) kept.gain.gain.value = volume;
});

EM_JS(void, soundsFade, (int channel, int millis), { Module.sounds.fade(channel, millis); });

EM_JS(void, soundsRewind, (int channel), {
  var state = Module.sounds;
  var play = state.channels[channel].play;
  if (play) state.play(play.sound, channel, play.loops, play.limit);
});

EM_JS(void, soundsStop, (int channel), { Module.sounds.stop(channel); });

EM_JS(void, soundsStopAll, (), {
  var state = Module.sounds;
  if (state) for (var i = 0; i < state.channels.length; i++) state.stop(i);
});

EM_JS(int, soundsPlaying, (), {
  var state = Module.sounds;
  return state && state.channels.some(function (c) { return c.play !== null; }) ? 1 : 0;
});

// Paused, the context is suspended, and nothing resumes it (a gesture, the loop) until the
// game resumes.
EM_JS(void, soundsPause, (int paused), {
  var state = Module.sounds;
  if (!state) return;
  state.paused = !!paused;
  if (!state.context) return;
  if (paused && state.context.state === 'running') state.context.suspend();
  if (!paused && state.context.state === 'suspended') state.context.resume();
});
// clang-format on

}  // namespace

WebAudio::WebAudio(std::filesystem::path assetDir, AudioOptions options)
    : assetDir_(std::move(assetDir)),
      reservedChannels_(options.reservedChannels),
      later_(options.openDevice && options.openLater),
      deviceToOpen_(options.openDevice) {
  if (!later_) openDevice();
}

WebAudio::~WebAudio() {
  if (open_) soundsStopAll();
}

bool WebAudio::openDevice() {
  if (!deviceToOpen_) return open_;
  deviceToOpen_ = false;
  open_ = soundsOpen(kChannels, reservedChannels_) != 0;
  if (!open_) undecoded_.clear();
  return open_;
}

bool WebAudio::loadPending() {
  if (deviceToOpen_) {
    openDevice();
  } else if (!undecoded_.empty()) {
    decode(*undecoded_.begin());
  }
  return deviceToOpen_ || !undecoded_.empty();
}

void WebAudio::decode(int id) {
  if (undecoded_.erase(id) == 0 || !openDevice()) return;
  soundsDecode(id);
}

Sound WebAudio::load(const std::string& file) {
  if (!open_ && !deviceToOpen_) return Sound{-1, file};
  if (const auto found = byFile_.find(file); found != byFile_.end()) {
    return Sound{found->second, file};
  }
  // Checked here, before the browser sees it: a refused file is simply a missing sound.
  const SoundFile read = readSoundFile(assetDir_ / file, true);
  if (read.problem) return refusedSound(assetDir_, file, *read.problem);
  const int id = sounds_++;
  soundsKeep(id, read.bytes.data(), static_cast<int>(read.bytes.size()),
             (assetDir_ / file).string().c_str());
  byFile_.emplace(file, id);
  undecoded_.insert(id);
  if (!later_) decode(id);
  return Sound{id, file};
}

bool WebAudio::playable(const Sound& sound) {
  if (!sound.valid() || sound.id >= sounds_) return false;
  decode(sound.id);  // asked for before its turn: decoding starts now
  return open_;
}

bool WebAudio::usable(int channel) const {
  return open_ && channel >= 0 && channel < kChannels;
}

void WebAudio::play(const Sound& sound) {
  if (playable(sound)) soundsPlay(sound.id, -1, 0, -1);
}

void WebAudio::play(const Sound& sound, const ChannelPlay& how) {
  if (!playable(sound) || !usable(how.channel)) return;
  soundsPlay(sound.id, how.channel, how.loops,
             how.limit ? static_cast<int>(how.limit->count()) : -1);
}

void WebAudio::setVolume(int channel, double volume) {
  openDevice();  // a level set before the device opened is kept
  if (!usable(channel)) return;
  // Written so that NaN lands on silence too.
  soundsVolume(channel, volume > 0 ? (volume < 1 ? volume : 1.0) : 0.0);
}

void WebAudio::fadeOut(int channel, Millis duration) {
  if (usable(channel)) soundsFade(channel, static_cast<int>(duration.count()));
}

void WebAudio::rewind(int channel) {
  if (usable(channel)) soundsRewind(channel);
}

void WebAudio::stop(int channel) {
  if (usable(channel)) soundsStop(channel);
}

void WebAudio::pauseAll() {
  if (open_) soundsPause(1);
}

void WebAudio::resumeAll() {
  if (open_) soundsPause(0);
}

bool WebAudio::anyPlaying() const {
  return open_ && soundsPlaying() != 0;
}

std::unique_ptr<PlatformAudio> makePlatformAudio(std::filesystem::path assetDir,
                                                 AudioOptions options) {
  return std::make_unique<WebAudio>(std::move(assetDir), options);
}

}  // namespace platform::sdl
