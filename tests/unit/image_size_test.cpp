#include "platform/files/image_size.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

const std::string kPng = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\0\x02"s;  // 30000 x 2
// SOI, an APP0 segment, fill bytes, a restart marker, then a baseline frame of 640 x 480.
const std::string kJpeg =
    "\xff\xd8\xff\xe0\0\x04\xab\xcd\xff\xff\xff\xd0\xff\xc0\0\x11\x08\x01\xe0\x02\x80\x03"s;

TEST(DeclaredImageSize, ReadsPngAndJpegHeaders) {
  const auto png = platform::declaredImageSize(kPng);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 30000);
  EXPECT_EQ(png->height, 2);
  const auto jpeg = platform::declaredImageSize(kJpeg);
  ASSERT_TRUE(jpeg.has_value());
  EXPECT_EQ(jpeg->width, 640);
  EXPECT_EQ(jpeg->height, 480);
}

// A header cut short, or one that is not what it claims, declares nothing (and is left to the
// decoder, whose result is checked as well).
TEST(DeclaredImageSize, BrokenOrOtherHeadersDeclareNothing) {
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"png cut in the size", kPng.substr(0, 20)},
      {"png without IHDR first", kPng.substr(0, 12) + "IDAT" + kPng.substr(16)},
      {"jpeg cut before the frame", kJpeg.substr(0, 14)},
      {"jpeg cut in the frame", kJpeg.substr(0, kJpeg.size() - 3)},
      {"jpeg segment shorter than its length field", "\xff\xd8\xff\xe0\0\x01\xff\xc0"s},
      {"jpeg scan before any frame", "\xff\xd8\xff\xda\0\x02\xff\xc0\0\x11\x08\0\x01\0\x01"s},
      {"gif", "GIF89a\x01\0\x01\0"s},
  };
  for (const auto& [label, bytes] : cases) {
    EXPECT_FALSE(platform::declaredImageSize(bytes).has_value()) << label;
  }
}

}  // namespace
