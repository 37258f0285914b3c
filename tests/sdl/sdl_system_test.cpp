/*
 * Checks SdlSystem against a console stream that the test owns, so that what is printed can be
 * read back. A name and version given to the constructor must come back unchanged, while
 * std::nullopt leaves the answer to the running system, compared on Unix with uname(). The print
 * test puts its own buffer under the stream to see flushes as well as text.
 */
#include "platform/sdl/services/sdl_system.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

namespace platform::sdl {
namespace {

// Keeps what is written and counts the flushes.
class RecordingBuffer : public std::stringbuf {
 public:
  int flushes = 0;

 protected:
  // Flushing a std::ostream ends in its buffer's sync(), so each flush of the console is counted
  // here.
  int sync() override {
    ++flushes;
    return std::stringbuf::sync();
  }
};

TEST(SdlSystem, OverridesWinOverWhatTheSystemReports) {
  std::ostringstream console;
  const SdlSystem system({1080, 1920}, "Android", "13", console);
  EXPECT_EQ(system.platformName(), "Android");
  EXPECT_EQ(system.platformVersion(), "13");
  EXPECT_EQ(system.pixelSize().width, 1080);
  EXPECT_EQ(system.pixelSize().height, 1920);
}

TEST(SdlSystem, WithoutOverridesReportsTheRunningSystem) {
  std::ostringstream console;
  const SdlSystem system({450, 800}, std::nullopt, std::nullopt, console);
  EXPECT_FALSE(system.platformName().empty());
#if defined(__linux__)
  EXPECT_EQ(system.platformName(), "Linux");
#endif
#if defined(__unix__) || defined(__APPLE__)
  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  EXPECT_EQ(system.platformVersion(), name.release);
#endif
}

TEST(SdlSystem, PrintWritesOneFlushedLinePerCall) {
  RecordingBuffer buffer;
  std::ostream console(&buffer);
  SdlSystem system({450, 800}, std::nullopt, std::nullopt, console);

  system.print("score 7/50");
  EXPECT_EQ(buffer.str(), "score 7/50\n");
  EXPECT_GE(buffer.flushes, 1);

  // An empty text still ends its line, so a second newline follows the first.
  system.print("");
  EXPECT_EQ(buffer.str(), "score 7/50\n\n");
}

TEST(SdlSystem, DesktopWindowCallsAreHarmless) {
  std::ostringstream console;
  SdlSystem system({450, 800}, std::nullopt, std::nullopt, console);
  system.hideStatusBar();
  system.setImmersiveSticky();
  EXPECT_EQ(console.str(), "");
}

}  // namespace
}  // namespace platform::sdl
