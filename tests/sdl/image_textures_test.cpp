#include "platform/sdl/images/image_textures.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/files/image_size.h"
#include "platform/sdl/render/sdl_window.h"

namespace {

namespace fs = std::filesystem;

const fs::path kImages = fs::path(TAVIN_FIXTURE_DIR) / "render";
const fs::path kAssets = TAVIN_ASSET_DIR;

struct Pixels {
  int width = 0, height = 0;
};

Pixels sizeOf(SDL_Texture* texture) {
  Pixels p;
  SDL_QueryTexture(texture, nullptr, nullptr, &p.width, &p.height);
  return p;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string bigEndian16(std::size_t value) {
  return {static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value & 0xFF)};
}

class ImageTexturesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("images-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  const platform::sdl::SdlWindow window_{{"image test", {200, 200}, false, true}};
  fs::path dir_;
};

// What cannot be drawn safely is refused with one line and drawn as nothing: images past the
// side limit (decoding or reading them back would exhaust memory), and files that are not
// regular files at all.
TEST_F(ImageTexturesTest, ImagesTooLargeOrNotFilesAreRefusedWithOneLine) {
  fs::copy_file(kImages / "wide.png", dir_ / "wide.png");
  fs::copy_file(kImages / "tall.png", dir_ / "tall.png");
  fs::create_symlink("/dev/zero", dir_ / "zero.png");
  ASSERT_EQ(::mkfifo((dir_ / "fifo.png").c_str(), 0600), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"wide.png", "9000 x 1 pixels"},
      {"tall.png", "1 x 9000 pixels"},
      {"zero.png", "not a regular file"},
      {"fifo.png", "not a regular file"},
  };
  for (const auto& [file, why] : cases) {
    SCOPED_TRACE(file);
    platform::sdl::ImageTextures textures(window_.renderer(), dir_, false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(textures.get(file), nullptr);
    EXPECT_EQ(textures.get(file), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(file), std::string::npos) << errors;
    EXPECT_NE(errors.find(why), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

// Only PNG and JPEG are decoded, chosen by the file's signature: any other format under their
// names is refused before a decoder sees it, and a PNG named .jpg is still a PNG.
TEST_F(ImageTexturesTest, OnlyPngAndJpegAreDecodedWhateverTheFileIsCalled) {
  const fs::path formats = fs::path(TAVIN_FIXTURE_DIR) / "formats";
  for (const char* other :
       {"image.svg", "image.gif", "image.bmp", "image.ppm", "image.tif", "image.qoi"}) {
    for (const char* name : {"other.png", "other.jpg"}) {
      SCOPED_TRACE(std::string(other) + " as " + name);
      fs::copy_file(formats / other, dir_ / name, fs::copy_options::overwrite_existing);
      platform::sdl::ImageTextures textures(window_.renderer(), dir_, false);
      testing::internal::CaptureStderr();
      EXPECT_EQ(textures.get(name), nullptr);
      const std::string errors = testing::internal::GetCapturedStderr();
      EXPECT_NE(errors.find("not a PNG or JPEG image"), std::string::npos) << errors;
    }
  }
  fs::copy_file(kImages / "square.png", dir_ / "square.jpg");
  platform::sdl::ImageTextures textures(window_.renderer(), dir_, false);
  SDL_Texture* square = textures.get("square.jpg");
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(sizeOf(square).width, 64);
}

// The size a decoder allocates for is the one checked. Here a JPEG's first frame header says
// 64 x 64, but a stuffed zero's "length" hides the real file from a reader that trusts length
// fields, while a decoder skips those four bytes and decodes the 800 x 1423 image behind them.
// It is refused, as is a header declaring more pixels than allowed or none.
TEST_F(ImageTexturesTest, AnImageWhoseSizeCannotBeKnownOrIsTooLargeIsNeverDecoded) {
  const std::string jpeg = bytesOf(kAssets / "env1.jpg");
  const std::string png = bytesOf(kImages / "square.png");
  const auto withSize = [&png](const std::string& size) {
    return png.substr(0, 16) + size + png.substr(24);
  };
  using namespace std::string_literals;
  const std::pair<const char*, std::string> cases[] = {
      {"lying.jpg", jpeg.substr(0, 2) + "\xff\0"s + bigEndian16(jpeg.size()) + jpeg.substr(2) +
                        "\xff\xc0\0\x11\x08\0\x40\0\x40\x03"s + std::string(9, '\x11') +
                        "\xff\xd9"s},
      {"many.png", withSize("\0\0\x13\x88\0\0\x13\x88"s)},  // 5000 x 5000
      {"empty.png", withSize("\0\0\0\0\0\0\0\x40"s)},
  };
  const std::pair<const char*, const char*> why[] = {
      {"lying.jpg", "not a PNG or JPEG image, or its header is damaged"},
      {"many.png", "5000 x 5000 pixels, more than"},
      {"empty.png", "no pixels"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& [file, bytes] = cases[i];
    SCOPED_TRACE(file);
    std::ofstream(dir_ / file, std::ios::binary) << bytes;
    platform::sdl::ImageTextures textures(window_.renderer(), dir_, false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(textures.get(file), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(why[i].second), std::string::npos) << errors;
  }
}

// A decode on a worker that throws (out of memory) leaves the image missing, with one line.
TEST_F(ImageTexturesTest, ADecodeThatThrowsOnAWorkerIsAMissingImageWithOneLine) {
  std::atomic<bool> started = false;
  auto decoder = std::make_unique<platform::sdl::ImageDecoder>(
      [&started](const fs::path&) -> platform::sdl::DecodedImage {
        started = true;
        started.notify_all();
        throw std::bad_alloc();
      });
  decoder->start(kImages / "square.png");
  started.wait(false);
  platform::sdl::ImageTextures textures(window_.renderer(), kImages, false, std::move(decoder));
  testing::internal::CaptureStderr();
  EXPECT_EQ(textures.get("square.png"), nullptr);
  EXPECT_EQ(textures.get("square.png"), nullptr);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("square.png: out of memory"), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// A live window's frame never waits for a decode (the window would not answer meanwhile):
// while one runs the file is not ready, and drawn it is nothing, said to be missed; once the
// decode is done the file is ready and drawn.
TEST_F(ImageTexturesTest, ALiveFrameNeverWaitsForADecode) {
  std::atomic<bool> open = false;
  auto decoder = std::make_unique<platform::sdl::ImageDecoder>([&open](const fs::path& path) {
    open.wait(false);
    return platform::sdl::decodeImageFile(path);
  });
  platform::sdl::ImageTextures textures(window_.renderer(), kImages, false, std::move(decoder));
  textures.drawWithoutWaiting();
  // Opens the decode after a while if the frame waits for it, so that the test fails, not hangs.
  std::promise<void> returned;
  std::thread unblock([&open, done = returned.get_future()] {
    done.wait_for(std::chrono::seconds(3));
    open = true;
    open.notify_all();
  });
  EXPECT_FALSE(textures.ready({"square.png"}));
  EXPECT_EQ(textures.get("square.png"), nullptr);
  EXPECT_FALSE(open) << "the frame waited for the decode";
  EXPECT_TRUE(textures.missed());
  returned.set_value();
  unblock.join();
  for (int i = 0; i < 5000 && !textures.ready({"square.png"}); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(textures.ready({"square.png"}));
  EXPECT_NE(textures.get("square.png"), nullptr);
  EXPECT_FALSE(textures.missed());
}

// A double-resolution file that is damaged or refused gives way to the plain one, so the
// button it belongs to is still seen.
TEST_F(ImageTexturesTest, ABrokenDoubleResolutionFileFallsBackToThePlainOne) {
  const std::pair<const char*, std::string> doubles[] = {
      {"corrupt", "\x89PNG\r\n\x1a\n damaged beyond use"},
      {"too-wide", bytesOf(kImages / "wide.png")},
  };
  for (const auto& [label, bytes] : doubles) {
    SCOPED_TRACE(label);
    fs::copy_file(kImages / "square.png", dir_ / "start.png", fs::copy_options::overwrite_existing);
    std::ofstream(dir_ / "start@2x.png", std::ios::binary) << bytes;
    platform::sdl::ImageTextures textures(window_.renderer(), dir_, true);
    testing::internal::CaptureStderr();
    SDL_Texture* texture = textures.get("start.png");
    testing::internal::GetCapturedStderr();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(sizeOf(texture).width, 64);
  }
}

// The header reading that guards the decoder agrees with the decoder on every shipped image.
TEST_F(ImageTexturesTest, DeclaredSizeMatchesTheDecodedSizeOfEveryAsset) {
  platform::sdl::ImageTextures textures(window_.renderer(), kAssets, false);
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kAssets)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".png" && ext != ".jpg") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const auto declared = platform::declaredImageSize(bytesOf(entry.path()));
    ASSERT_TRUE(declared.has_value());
    SDL_Texture* texture = textures.get(entry.path().filename().string());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(sizeOf(texture).width, declared->width);
    EXPECT_EQ(sizeOf(texture).height, declared->height);
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no assets found in " << kAssets;
}

// A picture drawn to cover a rectangle of another shape is scaled down keeping its own
// proportions, so the part the crop shows keeps all the detail the screen can show; stretched,
// it is scaled down to the rectangle. Either way it is scaled only when that saves a tenth.
TEST(ImageTexturesCover, ASmallerCopyKeepsTheFilesProportionsWhenItCovers) {
  const platform::sdl::SdlWindow window{{"cover test", {200, 200}, false, true}};
  struct Case {
    platform::PixelSize pixels;
    bool cover;
    Pixels expected;
  } cases[] = {
      {{400, 1000}, true, {563, 1000}},   // 800 x 1423 by 1000 / 1423
      {{400, 1000}, false, {400, 1000}},  // stretched
      {{700, 700}, true, {700, 1246}},    // by 700 / 800
      {{760, 1000}, true, {800, 1423}},   // covering takes 760 x 1352: not worth it
      {{0, 0}, true, {800, 1423}},        // its own size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixels.width) + " x " + std::to_string(c.pixels.height) +
                 (c.cover ? " covered" : " stretched"));
    platform::sdl::ImageTextures textures(window.renderer(), kAssets, false);
    const Pixels got = sizeOf(textures.get("env1.jpg", c.pixels, true, c.cover));
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(textures.fileSize("env1.jpg").width, 800);
    EXPECT_EQ(textures.fileSize("env1.jpg").height, 1423);
  }
}

// A file reduced ahead for the size a frame was to draw it at serves that draw; drawn otherwise
// (another size, stretched rather than covering, without linear sampling) it is loaded again
// for the draw, as a file not prepared would be.
TEST(ImageTexturesAhead, AFileReducedForOneDrawIsDrawnAtTheSizeOfAnother) {
  const platform::sdl::SdlWindow window{{"ahead test", {200, 200}, false, true}};
  const platform::sdl::ImageTarget prepared{{400, 1000}, true};
  struct Case {
    const char* label;
    platform::PixelSize pixels;
    bool linear, cover;
    Pixels expected;
  } cases[] = {
      {"as prepared", {400, 1000}, true, true, {563, 1000}},
      {"larger", {700, 700}, true, true, {700, 1246}},
      {"stretched", {400, 1000}, true, false, {400, 1000}},
      {"not sampled linearly", {400, 1000}, false, true, {800, 1423}},
      {"at its own size", {0, 0}, true, true, {800, 1423}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::sdl::ImageTextures textures(window.renderer(), kAssets, false);
    textures.prepare({"env1.jpg"}, {{"env1.jpg", prepared}});
    const Pixels got = sizeOf(textures.get("env1.jpg", c.pixels, c.linear, c.cover));
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(textures.fileSize("env1.jpg").width, 800);
    EXPECT_EQ(textures.fileSize("env1.jpg").height, 1423);
    EXPECT_TRUE(textures.opaque("env1.jpg"));
  }
}

}  // namespace
