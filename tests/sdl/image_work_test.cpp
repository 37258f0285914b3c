// Pictures that pass every size cap but would still hang or bloat a decode: a progressive JPEG
// of very many scans, a PNG whose text chunks inflate to far more than its pixels, and several
// large pictures decoded side by side. Each file is made here, small.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/files/image_size.h"
#include "platform/sdl/images/image_decoder.h"
#include "platform/sdl/images/image_decoding.h"
#include "support/progressive_jpeg.h"

namespace {

using platform::sdl::decodeImage;

std::string be16(std::size_t v) {
  return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

std::string be32(std::size_t v) {
  return be16(v >> 16) + be16(v & 0xFFFF);
}

std::string jpegSegment(unsigned marker, const std::string& payload) {
  return std::string("\xFF") + static_cast<char>(marker) + be16(payload.size() + 2) + payload;
}

// A JPEG header of the given frame type and size, three components, then `scans` scans of
// a few coded bytes each (no tables: a decoder that got this far would fail on it at once).
std::string jpegOfScans(unsigned frame, int width, int height, long scans) {
  std::string b = "\xFF\xD8";
  b += jpegSegment(frame, std::string("\x08", 1) + be16(height) + be16(width) +
                              std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10));
  const std::string scan = jpegSegment(0xDA, std::string("\x01\x01\x00\x01\x3F\x00", 6)) +
                           std::string("\x12\x34\x00", 3);
  for (long i = 0; i < scans; ++i) b += scan;
  return b + "\xFF\xD9";
}

std::string pngChunk(const std::string& type, const std::string& data) {
  std::string typed = type + data;
  const auto crc =
      crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  return be32(data.size()) + typed + be32(crc);
}

std::string deflated(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  out.resize(size);
  return out;
}

// A 16 x 16 grey PNG, with `extra` chunks placed between IHDR and IDAT.
std::string greyPng(const std::string& extra) {
  std::string rows;
  for (int y = 0; y < 16; ++y)
    rows += std::string(1, '\0') + std::string(16, static_cast<char>(y * 16));
  return "\x89PNG\r\n\x1a\n" +
         pngChunk("IHDR", be32(16) + be32(16) + std::string("\x08\x00\x00\x00\x00", 5)) + extra +
         pngChunk("IDAT", deflated(rows)) + pngChunk("IEND", "");
}

// A zTXt chunk whose text inflates to `bytes`.
std::string bigText(std::size_t bytes) {
  return pngChunk("zTXt", std::string("Comment\0\0", 9) + deflated(std::string(bytes, 'x')));
}

std::string chunkTypes(const std::string& png) {
  std::string types;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = (static_cast<unsigned char>(png[at]) << 24) |
                               (static_cast<unsigned char>(png[at + 1]) << 16) |
                               (static_cast<unsigned char>(png[at + 2]) << 8) |
                               static_cast<unsigned char>(png[at + 3]);
    types += (types.empty() ? "" : " ") + png.substr(at + 4, 4);
    at += 12 + length;
  }
  return types;
}

// Runs `work` in a forked child and gives its exit status: 1 if `work` failed, 2 if the
// child's peak resident size grew by more than `limitMib` while it ran, else 0. (A decoder
// drops what it has no memory for, so a memory limit would not show a bloat: the peak does.)
[[maybe_unused]] int peakWithin(long limitMib, const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const auto peakKib = [] {
      rusage usage{};
      ::getrusage(RUSAGE_SELF, &usage);
      return usage.ru_maxrss;
    };
    const long before = peakKib();
    const bool done = work();
    _exit(!done ? 1 : peakKib() - before > (limitMib << 10) ? 2 : 0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct Input {
  std::string label;
  std::string bytes;
  std::string refusal;  // a part of the one line it is refused with; empty: not refused for work
};

// Decoder inputs and what becomes of them: refused from the file before any decoding when
// the work would pass the budget, else decoded (or failing in the decoder itself).
TEST(ImageWork, DecoderInputsAreRefusedOrBounded) {
  const std::vector<Input> inputs = {
      {"progressive-4096-of-20000-scans", jpegOfScans(0xC2, 4096, 4096, 20000),
       "20000 scans of 4096 x 4096 pixels, more decoding than"},
      {"progressive-4096-of-65-scans", jpegOfScans(0xC2, 4096, 4096, 65), "65 scans of"},
      {"progressive-4096-of-64-scans", jpegOfScans(0xC2, 4096, 4096, 64), ""},
      {"baseline-1024-of-1100-scans", jpegOfScans(0xC0, 1024, 1024, 1100), "1100 scans of"},
      {"progressive-64-of-20000-scans", jpegOfScans(0xC2, 64, 64, 20000), ""},
  };
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.label);
    const auto decoded = decodeImage(in.bytes);
    if (decoded.surface) SDL_FreeSurface(decoded.surface);
    if (in.refusal.empty()) {
      EXPECT_EQ(decoded.error.find("scans of"), std::string::npos) << decoded.error;
    } else {
      EXPECT_FALSE(decoded.surface);
      EXPECT_NE(decoded.error.find(in.refusal), std::string::npos) << decoded.error;
      EXPECT_EQ(decoded.error.find('\n'), std::string::npos);
    }
  }
}

// Real progressive JPEGs, coded by libjpeg with a scan for every coefficient and bit: over the
// scan work allowed they are refused at once, within it they decode whole.
TEST(ImageWork, RealProgressiveJpegsAreRefusedOrDecodedWhole) {
  using test_support::progressiveJpeg;
  struct Real {
    std::string label;
    int width, height, components, scans;
    std::string refusal;
  };
  const int rgbScans = test_support::mostScans(3);
  ASSERT_GT(rgbScans, 2000);
  const std::vector<Real> files = {
      {"4096-of-65-scans", 4096, 4096, 3, 65, "65 scans of 4096 x 4096 pixels"},
      {"768-of-every-scan", 768, 768, 3, rgbScans, " scans of 768 x 768 pixels"},
      {"512-of-every-scan", 512, 512, 3, rgbScans, ""},
      {"4096-cmyk-as-encoders-make-it", 4096, 4096, 4, 0, ""},
  };
  for (const Real& file : files) {
    SCOPED_TRACE(file.label);
    const std::string bytes =
        progressiveJpeg(file.width, file.height, file.components, file.scans, 30);
    ASSERT_GE(platform::jpegScans(bytes), file.scans);
    const auto decoded = decodeImage(bytes);
    if (file.refusal.empty()) {
      ASSERT_TRUE(decoded.surface) << decoded.error;
      EXPECT_EQ(decoded.surface->w, file.width);
      EXPECT_EQ(decoded.surface->h, file.height);
      SDL_FreeSurface(decoded.surface);
    } else {
      EXPECT_FALSE(decoded.surface);
      EXPECT_NE(decoded.error.find(file.refusal), std::string::npos) << decoded.error;
    }
  }
}

// A screen of five 4096 x 4096 CMYK progressive pictures decoded ahead on the workers and
// taken one by one: the images made count in the budget until taken, so the peak stays near
// the budget rather than growing with the pictures (a scripted title of such pictures peaked
// at 810 MB with no budget, 417 MB counting only the decodes running; 352-479 MB now).
TEST(ImageWork, AScreensPicturesDecodeWithinTheBudget) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's allocator keeps what is freed, so the peak says nothing";
#else
  const auto folder =
      std::filesystem::temp_directory_path() / ("image-work-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string bytes = test_support::progressiveJpeg(4096, 4096, 4, 0, 30);
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < 5; ++i) {
    files.push_back(folder / ("picture" + std::to_string(i) + ".jpg"));
    std::ofstream(files.back(), std::ios::binary) << bytes;
  }
  const int status = peakWithin(512, [&files] {
    int whole = 0;
    platform::sdl::ImageDecoder decoder;
    for (const auto& file : files) decoder.start(file);
    for (const auto& file : files) {
      const auto decoded = decoder.take(file);
      if (decoded.surface && decoded.surface->w == 4096) ++whole;
      if (decoded.surface) SDL_FreeSurface(decoded.surface);
    }
    return whole == 5;
  });
  std::filesystem::remove_all(folder);
  EXPECT_EQ(status, 0) << "1: not all decoded; 2: its peak grew by more than 512 MiB";
#endif
}

// What reaches the PNG decoder: the critical chunks and tRNS, nothing it would inflate unseen.
TEST(ImageWork, APngReachesItsDecoderWithoutAncillaryChunks) {
  const std::string trns = pngChunk("tRNS", be16(0));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "IHDR IDAT IEND"},
      {bigText(1000) + pngChunk("iTXt", "k\0\0\0\0x") + pngChunk("tEXt", "k\0v"), "IHDR IDAT IEND"},
      {pngChunk("iCCP", std::string("p\0\0", 3) + deflated(std::string(5000, 'c'))) + trns,
       "IHDR tRNS IDAT IEND"},
      {pngChunk("acTL", be32(1000) + be32(0)) + pngChunk("gAMA", be32(45455)), "IHDR IDAT IEND"},
  };
  for (const auto& [extra, kept] : cases) {
    const std::string png = greyPng(extra);
    ASSERT_TRUE(platform::declaredImageSize(png));
    EXPECT_EQ(chunkTypes(platform::pngWithoutAncillaryChunks(png)), kept) << chunkTypes(png);
    const auto decoded = decodeImage(png);
    ASSERT_TRUE(decoded.surface) << decoded.error;
    EXPECT_EQ(decoded.surface->w, 16);
    SDL_FreeSurface(decoded.surface);
  }
}

// A 16 x 16 PNG with 100 text chunks, each inflating to 7.5 MiB: decoded without the texts,
// whose inflating would take 750 MiB.
TEST(ImageWork, TextChunksAreNeverInflated) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's allocator keeps what is freed, so the peak says nothing";
#else
  const std::string text = bigText(15u << 19);
  std::string texts;
  for (int i = 0; i < 100; ++i) texts += text;
  const std::string png = greyPng(texts);
  const int status = peakWithin(64, [&png] {
    const auto decoded = decodeImage(png);
    const bool whole = decoded.surface && decoded.surface->w == 16;
    if (decoded.surface) SDL_FreeSurface(decoded.surface);
    return whole;
  });
  EXPECT_EQ(status, 0) << "1: not decoded; 2: its peak grew by more than 64 MiB";
#endif
}

// What a decode holds: its pixels, and a progressive JPEG's coefficients besides.
TEST(ImageWork, DecodingBytesCountPixelsAndProgressiveCoefficients) {
  using platform::ImageFormat;
  EXPECT_EQ(platform::sdl::decodingBytes({800, 1423, ImageFormat::jpeg, 3, false}),
            800LL * 1423 * 4);
  EXPECT_EQ(platform::sdl::decodingBytes({4096, 4096, ImageFormat::jpeg, 4, true}),
            4096LL * 4096 * (4 + 8));
  EXPECT_EQ(platform::sdl::decodingBytes({16, 16, ImageFormat::png, 0, false}), 16 * 16 * 4);
  // Four of the largest progressive pictures do not fit side by side; one always does.
  EXPECT_GT(4 * platform::sdl::decodingBytes({4096, 4096, ImageFormat::jpeg, 4, true}),
            platform::sdl::kDecodeBudgetBytes);
}

// Decodes on several threads share one budget: one that would pass it waits until enough is
// given back, and one larger than the whole budget still goes when it is alone.
TEST(ImageWork, DecodesSideBySideStayWithinTheBudget) {
  platform::sdl::DecodeBudget budget(100);
  std::atomic<bool> secondIn = false;
  std::thread second;
  {
    platform::sdl::DecodeBudget::Hold first(budget, 60);
    second = std::thread([&] {
      platform::sdl::DecodeBudget::Hold hold(budget, 60);
      secondIn = true;
      EXPECT_LE(budget.inUse(), 100);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(secondIn) << "a decode went past the budget beside another";
    EXPECT_EQ(budget.inUse(), 60);
  }
  second.join();
  EXPECT_TRUE(secondIn);
  {
    platform::sdl::DecodeBudget::Hold alone(budget, 500);
    EXPECT_EQ(budget.inUse(), 500);
  }
  EXPECT_EQ(budget.inUse(), 0);
}

}  // namespace
