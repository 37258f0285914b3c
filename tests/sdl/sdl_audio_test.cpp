#include "platform/sdl/audio/desktop/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sdl/audio/desktop/mixer_library.h"

namespace platform::sdl {
namespace {

using namespace std::chrono_literals;

const std::filesystem::path kFixtures = std::filesystem::path(TAVIN_FIXTURE_DIR) / "audio";
constexpr int kCheerChannel = 16;
constexpr int kReserved = 17;  // the game's numbered channels, 0..16

// Points SDL at an audio driver for one test and puts the previous choice back afterwards.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (previous_) {
      setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::optional<std::string> previous_;
};

// The mixer runs on its own thread in real time; waits for it with a generous deadline.
bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

// A play that keeps going until stopped or until its limit runs out.
ChannelPlay looping(int channel, std::optional<Millis> limit = std::nullopt) {
  return ChannelPlay{channel, -1, limit};
}

class SdlAudioTest : public ::testing::Test {
 protected:
  AudioDriver driver_{"dummy"};
  SdlAudio audio_{kFixtures, {.reservedChannels = kReserved}};
  Sound beep_;

  void SetUp() override {
    ASSERT_TRUE(audio_.hasDevice());
    beep_ = audio_.load("beep.mp3");
    ASSERT_TRUE(beep_.valid());
  }
};

TEST_F(SdlAudioTest, LoadingAFileAgainReturnsTheSameSound) {
  const Sound again = audio_.load("beep.mp3");
  EXPECT_EQ(again.id, beep_.id);
  EXPECT_EQ(again.name, "beep.mp3");
}

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// An 8-bit mono WAV at `hz`, one second long.
std::string waveAt(std::uint32_t hz) {
  std::string wave = "RIFF....WAVEfmt ";
  const auto put = [&wave](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wave += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(hz, 4);
  put(hz, 4);  // bytes a second
  put(1, 2);
  put(8, 2);
  wave += "data";
  put(hz, 4);
  wave += std::string(hz, '\x80');
  const auto riff = static_cast<std::uint32_t>(wave.size() - 8);
  for (int i = 0; i < 4; ++i)
    wave[4 + static_cast<std::size_t>(i)] = static_cast<char>(riff >> (8 * i) & 0xFF);
  return wave;
}

// Only MP3 is decoded, whatever the name, and only a sound short enough to hold decoded; what
// is refused is a missing sound with one line saying why, before any decoding.
TEST(SdlAudioFiles, OnlyShortMp3SoundsAreDecoded) {
  AudioDriver driver{"dummy"};
  const auto dir = std::filesystem::temp_directory_path() /
                   ("sounds-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
  std::filesystem::create_directories(dir);
  const std::string cheers = bytesOf(std::filesystem::path(TAVIN_ASSET_DIR) / "cheers.mp3");
  const struct {
    const char* file;
    std::string bytes;
    const char* why;  // null: loads
  } cases[] = {
      {"cheers.mp3", cheers, nullptr},
      {"wave.mp3", waveAt(8000), "not an MP3 file"},
      {"wave.wav", waveAt(8000), "not an MP3 file"},
      {"twice.mp3", cheers + cheers, "8151 ms long, more than the 8000 ms a sound may last"},
      {"trailing.mp3", cheers + "\x12\x34", "not an MP3 file"},
  };
  SdlAudio audio{dir};
  ASSERT_TRUE(audio.hasDevice());
  for (const auto& [file, bytes, why] : cases) {
    SCOPED_TRACE(file);
    std::ofstream(dir / file, std::ios::binary) << bytes;
    ::testing::internal::CaptureStderr();
    const Sound loaded = audio.load(file);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded.valid(), why == nullptr) << log;
    if (why) {
      EXPECT_NE(log.find(std::string(file) + ": " + why), std::string::npos) << log;
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SdlAudioTest, UnloadableFileGivesAnInvalidSoundAndOneLineNamingIt) {
  for (const std::string file : {"no-such-sound.mp3", "not-audio.wav"}) {
    ::testing::internal::CaptureStderr();
    const Sound failed = audio_.load(file);
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(failed.valid()) << file;
    EXPECT_EQ(failed.name, file);
    EXPECT_NE(log.find(file), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;

    audio_.play(failed);
    EXPECT_EQ(audio_.lastFreeChannel(), -1) << file;
    audio_.play(failed, looping(3));
    EXPECT_FALSE(audio_.isPlaying(3)) << file;
  }
}

// Only regular files are read: a device is never read without end and a FIFO never waited on;
// each is a missing sound.
TEST(SdlAudioFiles, DevicesAndFifosAreMissingSounds) {
  AudioDriver driver{"dummy"};
  const auto dir = std::filesystem::temp_directory_path() /
                   ("sounds-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
  std::filesystem::create_directories(dir);
  std::filesystem::create_symlink("/dev/zero", dir / "zero.mp3");
  ASSERT_EQ(::mkfifo((dir / "fifo.mp3").c_str(), 0600), 0);
  SdlAudio audio{dir};
  ASSERT_TRUE(audio.hasDevice());
  for (const std::string file : {"zero.mp3", "fifo.mp3"}) {
    ::testing::internal::CaptureStderr();
    const Sound refused = audio.load(file);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(refused.valid()) << file;
    EXPECT_NE(log.find(file + ": not a regular file"), std::string::npos) << log;
  }
  std::filesystem::remove_all(dir);
}

// The mixer is loaded by name when the device opens; a file that is not there, or a library
// that lacks one of its functions, is no mixer and says why, so that the game is silent, not
// broken.
TEST(MixerLibraryLoad, OnlyALibraryWithEveryFunctionIsTheMixer) {
  const struct {
    const char* file;
    const char* problem;  // null: loads
  } cases[] = {
      {kMixerLibraryFile, nullptr},
      {"libtavin-no-such-mixer.so.0", "libtavin-no-such-mixer.so.0"},
      {"libSDL2-2.0.so.0", "Mix_Init"},
  };
  for (const auto& [file, problem] : cases) {
    SCOPED_TRACE(file);
    std::string why;
    const std::unique_ptr<const MixerLibrary> mixer = loadMixerLibrary(file, why);
    EXPECT_EQ(mixer != nullptr, problem == nullptr) << why;
    if (problem) {
      EXPECT_NE(why.find(problem), std::string::npos) << why;
    } else {
      EXPECT_TRUE(mixer->init && mixer->openAudio && mixer->playChannelTimed && mixer->resume);
    }
  }
}

TEST_F(SdlAudioTest, SoundsFromAnotherBackendOrForgedIdsPlayNothing) {
  for (const Sound& forged : {Sound{99, "beep.mp3"}, Sound{-5, "beep.mp3"}}) {
    audio_.play(forged);
    EXPECT_EQ(audio_.lastFreeChannel(), -1) << forged.id;
    audio_.play(forged, looping(4));
    EXPECT_FALSE(audio_.isPlaying(4)) << forged.id;
  }
}

TEST(SdlAudioAssets, LoadsTheGameClick) {
  const std::filesystem::path assets(TAVIN_ASSET_DIR);
  if (!std::filesystem::exists(assets / "click.mp3")) GTEST_SKIP() << "assets not generated yet";
  AudioDriver driver("dummy");
  SdlAudio audio(assets);
  EXPECT_TRUE(audio.load("click.mp3").valid());
}

TEST_F(SdlAudioTest, NumberedChannelPlaysUntilStopped) {
  audio_.play(beep_, looping(kCheerChannel, 4000ms));
  EXPECT_TRUE(audio_.isPlaying(kCheerChannel));
  EXPECT_FALSE(audio_.isPlaying(kCheerChannel - 1));

  audio_.stop(kCheerChannel);
  EXPECT_FALSE(audio_.isPlaying(kCheerChannel));
}

TEST_F(SdlAudioTest, LimitEndsAPlayThatWouldLoopForever) {
  audio_.play(beep_, looping(7, 30ms));
  EXPECT_TRUE(audio_.isPlaying(7));
  EXPECT_TRUE(eventually([&] { return !audio_.isPlaying(7); }));
}

TEST_F(SdlAudioTest, FadeOutEndsTheChannelAndGivesItsLevelBack) {
  audio_.setVolume(2, 0.5);
  audio_.play(beep_, looping(2));
  audio_.fadeOut(2, 20ms);
  EXPECT_TRUE(eventually([&] { return !audio_.isPlaying(2); }));
  EXPECT_EQ(audio_.volume(2), 64) << "the next play starts at the level the fade began from";
}

// In the background the fade stands still with the sound: back in front, the sound fades on
// for the time it had left, however long it was away.
TEST_F(SdlAudioTest, AFadePausedInTheBackgroundGoesOnWhereItWas) {
  audio_.play(beep_, looping(kCheerChannel));
  audio_.fadeOut(kCheerChannel, 400ms);
  audio_.pauseAll();
  std::this_thread::sleep_for(600ms);  // longer than the whole fade
  audio_.resumeAll();
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(audio_.isPlaying(kCheerChannel)) << "the fade ran on while the sound was paused";
  EXPECT_GT(audio_.volume(kCheerChannel), 0);
  EXPECT_TRUE(eventually([&] { return !audio_.isPlaying(kCheerChannel); }));
}

TEST_F(SdlAudioTest, APlayOrAStopEndsTheChannelsFade) {
  audio_.play(beep_, looping(3));
  audio_.fadeOut(3, 100ms);
  audio_.play(beep_, looping(3));
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(audio_.isPlaying(3)) << "the new play was faded out with the old";
  audio_.stop(3);
  EXPECT_FALSE(audio_.isPlaying(3));
}

// A fade cut short by a stop, a new play or a rewind gives the channel its level back too, as
// one that runs out does (and as a page's fade, which belongs to its play, never takes it).
TEST_F(SdlAudioTest, AFadeCutShortGivesTheChannelItsLevelBack) {
  const std::function<void(int)> cuts[] = {
      [&](int channel) { audio_.stop(channel); },
      [&](int channel) { audio_.play(beep_, looping(channel)); },
      [&](int channel) { audio_.rewind(channel); },
  };
  int channel = 4;
  for (const auto& cut : cuts) {
    audio_.setVolume(channel, 0.5);
    audio_.play(beep_, looping(channel));
    audio_.fadeOut(channel, 2000ms);
    ASSERT_TRUE(eventually([&] { return audio_.volume(channel) < 64; })) << channel;
    cut(channel);
    EXPECT_EQ(audio_.volume(channel), 64) << "channel " << channel;
    audio_.stop(channel);
    ++channel;
  }
}

// A fade asked for while another runs takes over from where the level is, but the channel
// gets back the level the first one began from, as a page's channel does.
TEST_F(SdlAudioTest, AFadeOverAFadeGivesTheChannelItsFirstLevelBack) {
  audio_.setVolume(8, 0.5);
  audio_.play(beep_, looping(8));
  audio_.fadeOut(8, 2000ms);
  ASSERT_TRUE(eventually([&] { return audio_.volume(8) < 60; }));
  audio_.fadeOut(8, 30ms);
  EXPECT_TRUE(eventually([&] { return !audio_.isPlaying(8); }));
  EXPECT_EQ(audio_.volume(8), 64) << "the second fade took the faded level as the channel's";
}

// A level set while the channel fades is the channel's from then on: the fade goes on under
// it, and the channel keeps it once the fade is over, as a page's channel does.
TEST_F(SdlAudioTest, ALevelSetDuringAFadeIsKept) {
  const std::function<void(int)> ends[] = {
      [&](int channel) { audio_.stop(channel); },
      [&](int channel) {
        audio_.fadeOut(channel, 30ms);
        ASSERT_TRUE(eventually([&] { return !audio_.isPlaying(channel); }));
      },
  };
  int channel = 9;
  for (const auto& end : ends) {
    audio_.setVolume(channel, 0.5);
    audio_.play(beep_, looping(channel));
    audio_.fadeOut(channel, 2000ms);
    ASSERT_TRUE(eventually([&] { return audio_.volume(channel) < 60; })) << channel;
    audio_.setVolume(channel, 1.0);
    std::this_thread::sleep_for(60ms);
    EXPECT_TRUE(audio_.isPlaying(channel)) << channel;
    EXPECT_GT(audio_.volume(channel), 64)
        << "the fade went on from the old level, channel " << channel;
    EXPECT_LT(audio_.volume(channel), 128) << "the fade stopped, channel " << channel;
    end(channel);
    EXPECT_EQ(audio_.volume(channel), 128) << "channel " << channel;
    ++channel;
  }
}

TEST_F(SdlAudioTest, FreePlaysStayOffTheNumberedChannels) {
  audio_.play(beep_, looping(0));
  audio_.play(beep_, looping(kCheerChannel));

  // Ten at once, then more than the pool holds: the extra ones are dropped, never put on 0..16.
  for (int i = 0; i < SdlAudio::kChannels; ++i) {
    audio_.play(beep_);
    const int channel = audio_.lastFreeChannel();
    if (channel != -1) {
      EXPECT_GE(channel, kReserved);
      EXPECT_LT(channel, SdlAudio::kChannels);
    }
  }
  EXPECT_TRUE(audio_.isPlaying(0));
  EXPECT_TRUE(audio_.isPlaying(kCheerChannel));
}

TEST_F(SdlAudioTest, VolumeMapsZeroToOneOntoTheMixerScale) {
  struct Case {
    double volume;
    int mixer;
  };
  const Case cases[] = {{0.0, 0},
                        {0.2, 26},
                        {0.5, 64},
                        {1.0, 128},
                        {1.5, 128},
                        {-1.0, 0},
                        {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& c : cases) {
    audio_.setVolume(3, 0.75);  // a level none of the cases has, so a skipped call shows
    audio_.setVolume(3, c.volume);
    EXPECT_EQ(audio_.volume(3), c.mixer) << c.volume;
  }
  EXPECT_EQ(audio_.volume(4), 128) << "other channels keep their own level";
}

TEST_F(SdlAudioTest, RewindRestartsOnlyAChannelStillPlaying) {
  audio_.rewind(5);  // never played
  EXPECT_FALSE(audio_.isPlaying(5));

  audio_.setVolume(5, 0.5);
  audio_.play(beep_, looping(5));
  audio_.rewind(5);
  EXPECT_TRUE(audio_.isPlaying(5));
  EXPECT_EQ(audio_.volume(5), 64);

  audio_.stop(5);
  audio_.rewind(5);
  EXPECT_FALSE(audio_.isPlaying(5));
}

TEST_F(SdlAudioTest, RewindKeepsTheLimitOfTheOriginalPlay) {
  audio_.play(beep_, looping(6, 40ms));
  audio_.rewind(6);
  EXPECT_TRUE(eventually([&] { return !audio_.isPlaying(6); }));
}

TEST_F(SdlAudioTest, ChannelsOutOfRangeAreIgnored) {
  for (const int channel : {-1, -17, SdlAudio::kChannels, 1000}) {
    audio_.play(beep_, looping(channel));
    audio_.setVolume(channel, 0.5);
    audio_.fadeOut(channel, 10ms);
    audio_.rewind(channel);
    audio_.stop(channel);
    EXPECT_FALSE(audio_.isPlaying(channel)) << channel;
    EXPECT_EQ(audio_.volume(channel), 0) << channel;
  }
  // A stray -1 must not reach the mixer, where it means every channel.
  EXPECT_EQ(audio_.volume(0), 128);
  EXPECT_EQ(audio_.lastFreeChannel(), -1);
}

TEST(SdlAudioWithoutDevice, IsSilentAndHarmless) {
  AudioDriver driver("none-such");
  ::testing::internal::CaptureStderr();
  SdlAudio audio(kFixtures);
  const std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_FALSE(audio.hasDevice());
  EXPECT_EQ(log.rfind("no audio device: ", 0), 0u) << log;
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;

  const Sound sound = audio.load("beep.mp3");
  EXPECT_FALSE(sound.valid());
  EXPECT_EQ(sound.name, "beep.mp3");

  audio.play(sound);
  audio.play(Sound{0, "beep.mp3"}, ChannelPlay{kCheerChannel, 0, 4000ms});
  audio.setVolume(kCheerChannel, 0.5);
  audio.fadeOut(kCheerChannel, 10ms);
  audio.rewind(kCheerChannel);
  audio.stop(kCheerChannel);
  audio.pauseAll();
  audio.resumeAll();
  EXPECT_FALSE(audio.isPlaying(kCheerChannel));
  EXPECT_EQ(audio.volume(kCheerChannel), 0);
  EXPECT_EQ(audio.lastFreeChannel(), -1);
}

// A run nobody listens to: not even a working driver is started, and nothing is said.
TEST(SdlAudioWithoutDevice, NotAskedForOneOpensNothingAndSaysNothing) {
  AudioDriver driver("dummy");
  ::testing::internal::CaptureStderr();
  {
    SdlAudio audio(kFixtures, {.reservedChannels = kReserved, .openDevice = false});
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(audio.load("beep.mp3").valid());
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(SdlAudioWithoutDevice, ADeviceOpensAgainAfterASilentStart) {
  {
    AudioDriver driver("none-such");
    ::testing::internal::CaptureStderr();
    SdlAudio silent(kFixtures);
    ::testing::internal::GetCapturedStderr();
  }
  AudioDriver driver("dummy");
  SdlAudio audio(kFixtures);
  EXPECT_TRUE(audio.hasDevice());
}

// Opened later (a page's start-up): nothing is opened or decoded until asked for, each load
// still hands back its sound at once, and the work left is done one piece a call, in order.
TEST(SdlAudioOpenedLater, LoadsAtOnceAndOpensAndDecodesOnePieceACall) {
  AudioDriver driver("dummy");
  ::testing::internal::CaptureStderr();
  SdlAudio audio(TAVIN_ASSET_DIR, {.reservedChannels = kReserved, .openLater = true});
  const Sound beep = audio.load("click.mp3");
  const Sound cheers = audio.load("cheers.mp3");
  const Sound missing = audio.load("no-such-sound.mp3");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_TRUE(beep.valid());
  EXPECT_TRUE(cheers.valid());
  EXPECT_NE(beep.id, cheers.id);
  EXPECT_EQ(audio.load("click.mp3").id, beep.id);
  EXPECT_FALSE(missing.valid()) << "a file that cannot be read is refused at once";
  EXPECT_NE(log.find("no-such-sound.mp3"), std::string::npos) << log;
  ASSERT_TRUE(audio.pending());

  EXPECT_TRUE(audio.loadPending());  // the device
  EXPECT_TRUE(audio.hasDevice());
  EXPECT_TRUE(audio.loadPending());   // the first sound loaded
  EXPECT_FALSE(audio.loadPending());  // the second: nothing left
  EXPECT_FALSE(audio.pending());
  EXPECT_FALSE(audio.loadPending()) << "each piece runs once";
  audio.play(cheers, looping(kCheerChannel));
  EXPECT_TRUE(audio.isPlaying(kCheerChannel));
}

// A call that needs the device or a sound before its turn does that work itself: nothing the
// game asks for in the meantime is lost, and the work is not done twice.
TEST(SdlAudioOpenedLater, WhatIsAskedForBeforeItsTurnIsNotLost) {
  AudioDriver driver("dummy");
  const struct {
    const char* name;
    std::function<void(SdlAudio&, const Sound&)> call;
    std::function<bool(const SdlAudio&)> kept;
  } cases[] = {
      {"numbered play", [](SdlAudio& a, const Sound& s) { a.play(s, looping(5)); },
       [](const SdlAudio& a) { return a.isPlaying(5); }},
      {"free play",
       [](SdlAudio& a, const Sound& s) {
         a.play(s, looping(kCheerChannel));  // the cheer on its channel, then a click anywhere
         a.play(s);
       },
       [](const SdlAudio& a) { return a.lastFreeChannel() >= kReserved; }},
      {"volume", [](SdlAudio& a, const Sound&) { a.setVolume(5, 0.5); },
       [](const SdlAudio& a) { return a.volume(5) == 64; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SdlAudio audio(kFixtures, {.reservedChannels = kReserved, .openLater = true});
    const Sound beep = audio.load("beep.mp3");
    c.call(audio, beep);
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_TRUE(c.kept(audio));
    // What is left is only what the call did not need.
    while (audio.loadPending()) {
    }
    EXPECT_TRUE(c.kept(audio));
  }
}

// A device that cannot be opened later leaves the sounds handed out silent, with one line.
TEST(SdlAudioOpenedLater, WithoutADeviceTheSoundsHandedOutAreSilent) {
  AudioDriver driver("none-such");
  ::testing::internal::CaptureStderr();
  SdlAudio audio(kFixtures, {.reservedChannels = kReserved, .openLater = true});
  const Sound beep = audio.load("beep.mp3");
  EXPECT_TRUE(beep.valid());
  EXPECT_FALSE(audio.loadPending()) << "no device: the sounds have nothing left to wait for";
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.rfind("no audio device: ", 0), 0u) << log;
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
  audio.play(beep, looping(3));
  EXPECT_FALSE(audio.isPlaying(3));
  EXPECT_FALSE(audio.load("not-audio.wav").valid());
}

}  // namespace
}  // namespace platform::sdl
