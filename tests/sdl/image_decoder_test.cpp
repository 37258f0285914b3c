#include "platform/sdl/images/image_decoder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::sdl::ImageDecoder;
using platform::sdl::ImageTarget;
using namespace std::chrono_literals;

const std::filesystem::path kImages = std::filesystem::path(TAVIN_FIXTURE_DIR) / "render";

TEST(ImageDecoder, HandsOverWhatItDecodedAndDropsWhatIsNoLongerWanted) {
  ImageDecoder decoder;
  decoder.start(kImages / "square.png");
  decoder.start(kImages / "white.png");
  decoder.keepOnly({kImages / "square.png"});
  EXPECT_TRUE(decoder.started(kImages / "square.png"));
  EXPECT_FALSE(decoder.started(kImages / "white.png"));

  const ImageDecoder::Decoded square = decoder.take(kImages / "square.png");
  ASSERT_NE(square.surface, nullptr) << square.error;
  EXPECT_GT(square.surface->w, 0);
  SDL_FreeSurface(square.surface);
  EXPECT_TRUE(decoder.empty()) << "taken once, it is the caller's";
}

// A failure says why, whether the taking thread or a worker met it. The error a decoder left in
// a worker's own storage goes with the worker (the sanitizer run's leak check sees it otherwise).
TEST(ImageDecoder, AFailureSaysWhyOnAWorkerAsOnTheTakingThread) {
  const auto damaged = std::filesystem::temp_directory_path() /
                       ("damaged-" + std::to_string(std::random_device{}()) + ".png");
  {
    std::ifstream square(kImages / "square.png", std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(square), {});
    bytes.resize(bytes.size() / 2);  // the header and half the pixels
    std::ofstream(damaged, std::ios::binary) << bytes;
  }
  std::mutex mutex;
  std::condition_variable changed;
  int decodes = 0;
  {
    ImageDecoder decoder([&](const std::filesystem::path& path) {
      ImageDecoder::Decoded decoded = platform::sdl::decodeImageFile(path);
      const std::lock_guard lock(mutex);
      ++decodes;
      changed.notify_all();
      return decoded;
    });
    for (const std::filesystem::path& path : {kImages / "nowhere.png", damaged}) {
      SCOPED_TRACE(path);
      const ImageDecoder::Decoded here = decoder.take(path);  // never started
      EXPECT_EQ(here.surface, nullptr);
      EXPECT_FALSE(here.error.empty());
      std::unique_lock lock(mutex);
      const int before = decodes;
      decoder.start(path);
      changed.wait(lock, [&] { return decodes > before; });  // by a worker
      lock.unlock();
      const ImageDecoder::Decoded there = decoder.take(path);
      EXPECT_EQ(there.surface, nullptr);
      EXPECT_EQ(there.error, here.error);
    }
  }
  std::filesystem::remove(damaged);
}

TEST(ImageDecoder, AFileNeverStartedIsDecodedWhenTaken) {
  ImageDecoder decoder;
  const ImageDecoder::Decoded white = decoder.take(kImages / "white.png");
  ASSERT_NE(white.surface, nullptr) << white.error;
  SDL_FreeSurface(white.surface);
}

TEST(ImageDecoder, TheHiResFileIsTakenOnlyWhereOneExists) {
  EXPECT_EQ(platform::sdl::imageFilePath(kImages, "square.png", true), kImages / "square@2x.png");
  EXPECT_EQ(platform::sdl::imageFilePath(kImages, "square.png", false), kImages / "square.png");
  EXPECT_EQ(platform::sdl::imageFilePath(kImages, "white.png", true), kImages / "white.png");
}

// What a decode throws, on a worker or on the taking thread, is an image that could not be
// decoded, with the reason; the other images are untouched.
TEST(ImageDecoder, WhatADecodeThrowsBecomesAMissingImage) {
  std::atomic<int> decodes = 0;
  ImageDecoder decoder([&decodes](const std::filesystem::path& path) -> ImageDecoder::Decoded {
    ++decodes;
    decodes.notify_all();
    if (path.stem() == "vast") throw std::bad_alloc();
    if (path.stem() == "odd") throw std::runtime_error("odd bytes");
    return platform::sdl::decodeImageFile(path);
  });
  for (const char* file : {"vast.png", "odd.png", "white.png"}) decoder.start(kImages / file);
  for (int seen = decodes; seen < 3; seen = decodes) decodes.wait(seen);  // all on workers
  const std::pair<const char*, const char*> failures[] = {{"vast.png", "out of memory"},
                                                          {"odd.png", "odd bytes"}};
  for (const auto& [file, why] : failures) {
    SCOPED_TRACE(file);
    const ImageDecoder::Decoded started = decoder.take(kImages / file);
    EXPECT_EQ(started.surface, nullptr);
    EXPECT_NE(started.error.find(why), std::string::npos) << started.error;
    const ImageDecoder::Decoded here = decoder.take(kImages / file);  // never started
    EXPECT_EQ(here.surface, nullptr);
    EXPECT_NE(here.error.find(why), std::string::npos) << here.error;
  }
  const ImageDecoder::Decoded white = decoder.take(kImages / "white.png");
  ASSERT_NE(white.surface, nullptr) << white.error;
  SDL_FreeSurface(white.surface);
}

// A decode that runs until the test lets it finish, making a surface of its own that the test
// also holds a reference to, so that it can tell whether the decoder let go of its own.
class GatedDecodes {
 public:
  ImageDecoder::DecodeFile decodeFile() {
    return [this](const std::filesystem::path&) -> ImageDecoder::Decoded {
      std::unique_lock lock(mutex_);
      ++entered_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
      ++surface->refcount;
      made_.push_back(surface);
      return {surface, {}};
    };
  }
  void waitUntilEntered(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= count; });
  }
  void open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool isOpen() {
    const std::lock_guard lock(mutex_);
    return open_;
  }
  // Surfaces made whose only reference left is the test's, then frees them all.
  int releasedByTheDecoder() {
    const std::lock_guard lock(mutex_);
    int released = 0;
    for (SDL_Surface* surface : made_) {
      const int references = surface->refcount;
      released += references == 1;
      for (int i = 0; i < references; ++i) SDL_FreeSurface(surface);
    }
    made_.clear();
    return released;
  }
  int made() {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(made_.size());
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int entered_ = 0;
  bool open_ = false;
  std::vector<SDL_Surface*> made_;
};

// The main thread never waits for a decode that is no longer wanted; its image is freed once
// the worker is done with it.
TEST(ImageDecoder, DroppingADecodeInFlightDoesNotWaitForIt) {
  GatedDecodes decodes;
  {
    ImageDecoder decoder(decodes.decodeFile());
    decoder.start(kImages / "square.png");
    decodes.waitUntilEntered(1);
    // Lets the decode finish if keepOnly waits for it, so that the test fails rather than hangs.
    std::promise<void> returned;
    std::thread unblock([&decodes, done = returned.get_future()] {
      done.wait_for(3s);
      decodes.open();
    });
    decoder.keepOnly({});
    EXPECT_FALSE(decodes.isOpen()) << "keepOnly waited for the decode in flight";
    returned.set_value();
    EXPECT_TRUE(decoder.empty());
    unblock.join();
  }
  EXPECT_EQ(decodes.made(), 1);
  EXPECT_EQ(decodes.releasedByTheDecoder(), 1);
}

// Destroyed with decodes running and more queued, the decoder waits for the running ones,
// starts no other and frees every image nobody took.
TEST(ImageDecoder, DestroyedWithDecodesInFlightItFreesWhatNobodyTook) {
  GatedDecodes decodes;
  std::thread unblock;
  {
    ImageDecoder decoder(decodes.decodeFile());
    for (int i = 0; i < 12; ++i) decoder.start(kImages / ("image" + std::to_string(i) + ".png"));
    decodes.waitUntilEntered(1);
    unblock = std::thread([&decodes] {
      std::this_thread::sleep_for(50ms);
      decodes.open();
    });
  }
  unblock.join();
  EXPECT_GE(decodes.made(), 1);
  EXPECT_LT(decodes.made(), 12) << "queued decodes were started while stopping";
  EXPECT_EQ(decodes.releasedByTheDecoder(), decodes.made());
}

// The pixels of `surface`, row by row (a pitch may pad them).
std::string pixelsOf(const SDL_Surface* surface) {
  std::string bytes;
  const int row = surface->w * surface->format->BytesPerPixel;
  for (int y = 0; y < surface->h; ++y) {
    bytes.append(static_cast<const char*>(surface->pixels) + y * surface->pitch, row);
  }
  return bytes;
}

// However the size a file is drawn at reaches its decode (with the start, while it is still
// queued, once it is done, or in place of another), the taker gets it reduced for that size,
// pixel for pixel what reducing it on the taking thread gives; a decode left only to be
// reduced counts as finished, so that a live frame does not wait a frame for it.
TEST(ImageDecoder, AReductionAheadIsTheOneTheTakerWouldMake) {
  enum class Given { withTheStart, whileQueued, onceDecoded, inPlaceOfAnother };
  const std::pair<Given, const char*> ways[] = {{Given::withTheStart, "with the start"},
                                                {Given::whileQueued, "while queued"},
                                                {Given::onceDecoded, "once decoded"},
                                                {Given::inPlaceOfAnother, "in place of another"}};
  const std::filesystem::path files[] = {kImages / "square.png",  // opaque: kept without alpha
                                         std::filesystem::path(TAVIN_ASSET_DIR) / "start.png"};
  const ImageTarget targets[] = {{{40, 20}, true}, {{30, 50}, false}};
  for (const auto& [given, label] : ways) {
    for (const std::filesystem::path& file : files) {
      for (const ImageTarget& target : targets) {
        SCOPED_TRACE(std::string(label) + ", " + file.filename().string() + ", " +
                     std::to_string(target.pixels.width) + " x " +
                     std::to_string(target.pixels.height) + (target.cover ? " covered" : ""));
        GatedDecodes gates;
        {
          ImageDecoder decoder([&gates](const std::filesystem::path& path) {
            return path.stem().string().starts_with("gate") ? gates.decodeFile()(path)
                                                            : platform::sdl::decodeImageFile(path);
          });
          const auto waitUntilFinished = [&] {
            for (int i = 0; i < 5000 && !decoder.finished(file); ++i)
              std::this_thread::sleep_for(1ms);
            ASSERT_TRUE(decoder.finished(file));
          };
          if (given == Given::whileQueued) {
            // Every worker held on a decode of its own, so that this one waits in the queue.
            const int workers = static_cast<int>(std::min(4u, std::thread::hardware_concurrency()));
            for (int i = 0; i < 4; ++i) decoder.start(kImages / ("gate" + std::to_string(i)));
            gates.waitUntilEntered(std::max(1, workers));
          }
          if (given == Given::withTheStart) {
            decoder.start(file, target);
          } else if (given == Given::inPlaceOfAnother) {
            decoder.start(file, ImageTarget{{20, 20}, false});
            waitUntilFinished();
            decoder.start(file, target);
          } else {
            decoder.start(file);
            if (given == Given::onceDecoded) waitUntilFinished();
            decoder.start(file, target);
            if (given == Given::onceDecoded) {
              EXPECT_TRUE(decoder.finished(file)) << "only the reduction is left";
            }
            gates.open();
          }
          const ImageDecoder::Decoded got = decoder.take(file);
          gates.open();
          ASSERT_NE(got.surface, nullptr) << got.error;

          SDL_Surface* decoded = platform::sdl::decodeImageFile(file).surface;
          ASSERT_NE(decoded, nullptr);
          const platform::PixelSize fileSize{decoded->w, decoded->h};
          SDL_Surface* expected = platform::sdl::reducedFor(decoded, target);
          ASSERT_NE(expected, nullptr);
          ASSERT_TRUE(got.reducedFor.has_value());
          EXPECT_TRUE(*got.reducedFor == target);
          EXPECT_EQ(got.reducedFrom.width, fileSize.width);
          EXPECT_EQ(got.reducedFrom.height, fileSize.height);
          EXPECT_EQ(got.surface->w, expected->w);
          EXPECT_EQ(got.surface->h, expected->h);
          EXPECT_EQ(got.surface->format->format, expected->format->format);
          EXPECT_TRUE(pixelsOf(got.surface) == pixelsOf(expected)) << "other pixels";
          SDL_FreeSurface(expected);
          SDL_FreeSurface(decoded);
          SDL_FreeSurface(got.surface);
        }
        gates.releasedByTheDecoder();
      }
    }
  }
}

}  // namespace
