#include "platform/sdl/image_decoder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using platform::sdl::ImageDecoder;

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

TEST(ImageDecoder, AFileNeverStartedIsDecodedWhenTakenAndAFailureSaysWhy) {
  ImageDecoder decoder;
  const ImageDecoder::Decoded white = decoder.take(kImages / "white.png");
  ASSERT_NE(white.surface, nullptr) << white.error;
  SDL_FreeSurface(white.surface);

  decoder.start(kImages / "nowhere.png");
  const ImageDecoder::Decoded missing = decoder.take(kImages / "nowhere.png");
  EXPECT_EQ(missing.surface, nullptr);
  EXPECT_FALSE(missing.error.empty());
}

TEST(ImageDecoder, TheHiResFileIsTakenOnlyWhereOneExists) {
  EXPECT_EQ(platform::sdl::imageFilePath(kImages, "square.png", true), kImages / "square@2x.png");
  EXPECT_EQ(platform::sdl::imageFilePath(kImages, "square.png", false), kImages / "square.png");
  EXPECT_EQ(platform::sdl::imageFilePath(kImages, "white.png", true), kImages / "white.png");
}

}  // namespace
