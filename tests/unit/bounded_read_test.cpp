/*
 * Pins down how a byte count is worded and how a read behaves on either side of its cap, using a
 * real file in the temporary directory.
 */
#include "platform/files/bounded_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// A unit is used only when it divides the count exactly: 1 MB and 1024 bytes more is 1025 KB,
// while 1536 stays in bytes.
TEST(BoundedRead, ACapIsSaidInTheLargestWholeUnit) {
  const struct {
    std::size_t bytes;
    const char* text;
  } cases[] = {
      {64 * 1024, "64 KB"},          {1 << 20, "1 MB"}, {32u << 20, "32 MB"}, {1536, "1536 bytes"},
      {(1 << 20) + 1024, "1025 KB"}, {1, "1 byte"},     {0, "0 bytes"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::byteCount(c.bytes), c.text) << c.bytes;
}

// A file one byte over its cap is refused, the message saying the cap; one at the cap is read.
TEST(BoundedRead, AFileOverItsCapIsRefusedNamingTheCap) {
  // The random suffix keeps runs going on at the same time off each other's file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("bounded-read-" + std::to_string(std::random_device{}()));
  { std::ofstream(file) << std::string(1025, 'x'); }
  // The stream above is a temporary, closed when its statement ends, so all 1025 bytes are written
  // before this read.
  const auto over = platform::readBoundedFile(file, 1024);
  EXPECT_EQ(over.problem, platform::ReadProblem::tooLarge);
  EXPECT_TRUE(over.bytes.empty());
  EXPECT_EQ(platform::describe(over.problem, 1024), "too large (over 1 KB)");
  const auto at = platform::readBoundedFile(file, 1025);
  EXPECT_EQ(at.problem, platform::ReadProblem::none);
  EXPECT_EQ(at.bytes.size(), 1025u);
  EXPECT_EQ(platform::describe(platform::ReadProblem::missing, 1024), "missing");
  std::filesystem::remove(file);
}

}  // namespace
