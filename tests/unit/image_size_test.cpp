#include "platform/files/image_size.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// 30000 x 2, its chunks' CRCs left out of account (the decoder checks them).
const std::string kIend = "\0\0\0\0IEND\xae\x42\x60\x82"s;
const std::string kPng =
    "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\0\x02\x08\x06\0\0\0\xcc\xcc\xcc\xcc"s + kIend;
// SOI, an APP0 segment, fill bytes, a restart marker, a baseline frame of 640 x 480 with three
// components, then the start of the first scan.
const std::string kFrame = "\xff\xc0\0\x11\x08\x01\xe0\x02\x80\x03"s + std::string(9, '\x11');
const std::string kScan = "\xff\xda\0\x08\x01\x01\0\0\x3f\0"s;
const std::string kJpeg = "\xff\xd8\xff\xe0\0\x04\xab\xcd\xff\xff\xff\xd0"s + kFrame + kScan;

TEST(DeclaredImageSize, ReadsPngAndJpegHeaders) {
  const auto png = platform::declaredImageSize(kPng);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 30000);
  EXPECT_EQ(png->height, 2);
  const auto jpeg = platform::declaredImageSize(kJpeg);
  ASSERT_TRUE(jpeg.has_value());
  EXPECT_EQ(jpeg->width, 640);
  EXPECT_EQ(jpeg->height, 480);
  EXPECT_EQ(png->format, platform::ImageFormat::png);
  EXPECT_EQ(jpeg->format, platform::ImageFormat::jpeg);
}

// A header cut short, one that is not what it claims, or one where a decoder could find another
// size than the first frame header declares, declares nothing: the image is then refused.
TEST(DeclaredImageSize, BrokenOtherOrAmbiguousHeadersDeclareNothing) {
  const std::string start = kJpeg.substr(0, 12);  // SOI, APP0, fill bytes, restart marker
  const std::string vast = "\xff\xc0\0\x11\x08\x4e\x20\x4e\x20\x03"s + std::string(9, '\x11');
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"png cut in the size", kPng.substr(0, 20)},
      {"png without IHDR first", kPng.substr(0, 12) + "IDAT" + kPng.substr(16)},
      {"png IHDR of the wrong length", kPng.substr(0, 11) + "\x0e" + kPng.substr(12)},
      {"png without IEND", kPng.substr(0, kPng.size() - kIend.size())},
      // A decoder short of bytes reads stale ones, here the same chunk header for ever.
      {"png chunk running past the end",
       kPng.substr(0, kPng.size() - kIend.size()) + "\0\x2a\0\x07tIME\x07\xea"s + kIend},
      {"jpeg cut before the frame", kJpeg.substr(0, 14)},
      {"jpeg cut in the frame", start + kFrame.substr(0, 8)},
      {"jpeg without a scan", start + kFrame},
      {"jpeg segment shorter than its length field", "\xff\xd8\xff\xe0\0\x01\xff\xc0"s},
      {"jpeg scan before any frame", "\xff\xd8\xff\xda\0\x02\xff\xc0\0\x11\x08\0\x01\0\x01"s},
      {"jpeg with two frames", start + kFrame + vast + kScan},
      {"jpeg frame of ten components",
       start + "\xff\xc0\0\x26\x08\x01\xe0\x02\x80\x0a"s + std::string(30, '\x11') + kScan},
      {"jpeg frame longer than its components",
       start + "\xff\xc0\0\x12"s + kFrame.substr(4) + "\0"s + kScan},
      // A decoder skips stray bytes up to the next marker, and a stuffed zero is no marker to
      // it: either would hide the vast frame from a reader that trusted the length fields.
      {"jpeg with stray bytes before the frame", start + "\x12\x34"s + vast + kScan},
      {"jpeg with a stuffed zero hiding the frame",
       start + "\xff\0\0\x15"s + vast + kFrame + kScan},
      {"jpeg ending before the frame", start + "\xff\xd9"s + kFrame + kScan},
      {"gif", "GIF89a\x01\0\x01\0"s},
      {"svg", "<svg xmlns='http://www.w3.org/2000/svg' width='40000' height='40000'/>"},
      {"bmp", "BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x40\x9c\0\0\x40\x9c\0\0"s},
      {"pnm", "P6\n40000 40000\n255\n"},
      {"tiff", "II*\0\x08\0\0\0"s},
      {"qoi", "qoif\0\0\x9c\x40\0\0\x9c\x40\x04\0"s},
  };
  for (const auto& [label, bytes] : cases) {
    EXPECT_FALSE(platform::declaredImageSize(bytes).has_value()) << label;
  }
}

// Only the end marker after the coded data makes a JPEG whole; one inside a segment before the
// scan is no end.
TEST(JpegEnds, AJpegCutShortHasNoEndAfterItsScan) {
  const std::string data = "\x12\xff\x00\x34\xff\xd3\x56"s;  // a stuffed zero, a restart
  const std::pair<std::string, bool> cases[] = {
      {kJpeg + data + "\xff\xd9"s, true},
      {kJpeg + data + "\xff\xd9trailing"s, true},
      {kJpeg + data, false},
      {kJpeg, false},
      {kJpeg.substr(0, 12) + "\xff\xd9"s + kFrame + kScan + data, false},
      {"\xff\xd8\xff\xd9"s, false},
  };
  for (const auto& [bytes, whole] : cases) {
    EXPECT_EQ(platform::jpegEnds(bytes), whole) << testing::PrintToString(bytes);
  }
}

}  // namespace
