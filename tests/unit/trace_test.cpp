/*
 * Checks the text that platform::Trace writes to a stream: a line with the clock's time, the event
 * and optional details. Further tests cover switching the stream on and off, flushing each line,
 * stopping after a failed write, and quoting text so that it stays on one line.
 */
#include "platform/services/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/time/clock.h"

namespace {

TEST(Trace, WritesTimeEventAndDetailsOnOneLine) {
  platform::Clock clock;
  std::ostringstream out;
  platform::Trace trace(clock, &out);
  clock.set(platform::Millis{1234});
  trace.write("touch", "began 10 20 -> answer3");
  clock.set(platform::Millis{1300});
  trace.write("frame");
  EXPECT_EQ(out.str(), "1234 touch began 10 20 -> answer3\n1300 frame\n");
}

// The stream may be set or taken away at any time. Lines written without one are dropped, not kept
// for later, so just "frame" appears, at the new clock's time of 0.
TEST(Trace, WithoutAStreamWritesNothing) {
  platform::Clock clock;
  std::ostringstream out;
  platform::Trace trace(clock);
  EXPECT_FALSE(trace.enabled());
  trace.write("touch", "began");
  trace.setStream(&out);
  EXPECT_TRUE(trace.enabled());
  trace.write("frame");
  trace.setStream(nullptr);
  trace.write("lost");
  EXPECT_EQ(out.str(), "0 frame\n");
}

TEST(Trace, EveryLineIsInTheFileAtOnce) {
  // The process's own name: two runs of the suite may share the folder.
  const auto path = std::filesystem::path(::testing::TempDir()) /
                    ("trace_flush_test-" + std::to_string(::getpid()) + ".txt");
  platform::Clock clock;
  std::ofstream file(path);
  platform::Trace trace(clock, &file);
  trace.write("sound", "play tap");
  // The second stream sees only what has left the writer's buffer, so this read works only if
  // write flushes each line.
  std::ifstream reader(path);  // while the writer is still open
  std::string line;
  ASSERT_TRUE(std::getline(reader, line));
  EXPECT_EQ(line, "0 sound play tap");
  file.close();
  std::filesystem::remove(path);
}

// A full disk: the first line that does not reach it is noted with the system's reason, and
// nothing more is written after it.
TEST(Trace, ALineThatCannotBeWrittenStopsTheTrace) {
  // This device opens normally but fails writes for lack of space, so the error appears when the
  // line is flushed. Systems without it skip the test.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  platform::Clock clock;
  std::ofstream full("/dev/full");
  ASSERT_TRUE(full);
  platform::Trace trace(clock, &full);
  EXPECT_EQ(trace.failure(), "");
  trace.write("scene.enter", "start");
  EXPECT_EQ(trace.failure(), "No space left on device");
  // Clearing the error state makes a second attempt visible: another write would fail again and
  // leave the stream bad.
  full.clear();
  trace.write("scene.exit", "start");
  EXPECT_TRUE(full.good()) << "written to again after the failure";
}

struct QuoteCase {
  std::string label;
  std::string text;
  std::string quoted;

  // Test names show the case, not its bytes.
  friend void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.label; }
};

class TraceQuote : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(TraceQuote, KeepsTheTextOnOneLine) {
  EXPECT_EQ(platform::Trace::quote(GetParam().text), GetParam().quoted);
}

// Backslashes are escaped as well, so a real line break and a typed backslash followed by n give
// different results: \n for the first and \\n for the second. The bytes of UTF-8 characters pass
// through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceQuote,
    ::testing::Values(QuoteCase{"plain", "plain words", R"("plain words")"},
                      QuoteCase{"empty", "", R"("")"},
                      QuoteCase{"lineBreak", "two\nlines", R"("two\nlines")"},
                      QuoteCase{"leadingBreak", "\n  indented", R"("\n  indented")"},
                      QuoteCase{"quotes", R"(say "hi")", R"("say \"hi\"")"},
                      QuoteCase{"backslash", R"(back\slash)", R"("back\\slash")"},
                      QuoteCase{"literalBackslashN", R"(\n literal)", R"("\\n literal")"},
                      QuoteCase{"tabAndReturn", "tab\there\r", R"("tab\there\r")"},
                      QuoteCase{"utf8Untouched", "caf\xC3\xA9", "\"caf\xC3\xA9\""}),
    [](const auto& info) { return info.param.label; });

}  // namespace
