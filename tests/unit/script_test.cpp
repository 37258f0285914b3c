/*
 * Checks the script language and its runner without a game behind them. Text is first parsed as a
 * whole into a script, whose errorLine is 0 when it is good, and runScript then plays it against a
 * host. The host here records each request as a line of text for comparison with an expected list.
 * A run returns 0 on success, and 2 with a message on the error stream when the script is
 * malformed, a name is not found or a screenshot cannot be written.
 */
#include "platform/run/script.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using platform::Point;

platform::ParsedScript parse(const std::string& text) {
  std::istringstream in(text);
  return platform::parseScript(in);
}

// Records what the runner asks of the game, and knows a few named objects.
class RecordingHost : public platform::ScriptHost {
 public:
  // Requests in the order received, failed screenshots and contrast reports included. Lookups by
  // centreOf are not recorded.
  std::vector<std::string> calls;
  std::map<std::string, Point> named;
  // Makes both screenshot and contrast report failure.
  bool screenshotsFail = false;
  // The number of recorded calls after which the host asks to quit. A negative value means it
  // never does.
  int quitAfterCalls = -1;

  void advance(platform::Millis d) override { record("advance " + std::to_string(d.count())); }
  void press(Point p) override { record("press", p); }
  void move(Point p) override { record("move", p); }
  void release(Point p) override { record("release", p); }
  void cancel() override { record("cancel"); }
  // Leaves centre untouched when the name is unknown, so the result must be checked before the
  // point is used.
  bool centreOf(const std::string& name, Point& centre) const override {
    auto it = named.find(name);
    if (it == named.end()) return false;
    centre = it->second;
    return true;
  }
  bool screenshot(const std::string& file) override {
    record("screenshot " + file);
    return !screenshotsFail;
  }
  bool contrast(const std::string& file) override {
    record("contrast " + file);
    return !screenshotsFail;
  }
  bool quitRequested() const override {
    // The sign is tested first, because -1 would otherwise compare as already reached.
    return quitAfterCalls >= 0 && static_cast<int>(calls.size()) >= quitAfterCalls;
  }

 private:
  void record(const std::string& what) { calls.push_back(what); }
  void record(const std::string& what, Point p) {
    std::ostringstream out;
    // Default stream formatting drops needless decimals: 10 prints as "10" and 15.5 as "15.5". It
    // keeps six significant digits, enough for the largest coordinate used here, 100000.
    out << what << " " << p.x << " " << p.y;
    calls.push_back(out.str());
  }
};

TEST(Script, RunsEachCommandInOrder) {
  RecordingHost host;
  // The parser never sees the host, so the name "start" is looked up only during the run.
  host.named["start"] = {400, 1100};
  const auto script = parse(
      "# a comment\n"
      "wait 250\n"
      "\n"
      "press 10 20\n"
      "move 15.5 25\n"
      "release 15.5 25\n"
      "press 1 2\n"
      "cancel\n"
      "tap 300 400\n"
      "  tap start   \n"
      "screenshot out/title.png\n"
      "contrast out/title.tsv\n");
  ASSERT_EQ(script.errorLine, 0) << script.error;
  std::ostringstream errors;
  EXPECT_EQ(platform::runScript(script, host, errors), 0);
  EXPECT_EQ(errors.str(), "");
  // Ten commands give twelve calls, since each tap becomes a press and a release at the same
  // point. The comment, the blank line and the spaces around "tap start" leave nothing behind.
  const std::vector<std::string> expected = {"advance 250",
                                             "press 10 20",
                                             "move 15.5 25",
                                             "release 15.5 25",
                                             "press 1 2",
                                             "cancel",
                                             "press 300 400",
                                             "release 300 400",
                                             "press 400 1100",
                                             "release 400 1100",
                                             "screenshot out/title.png",
                                             "contrast out/title.tsv"};
  EXPECT_EQ(host.calls, expected);
}

// Builds the scripts that add up to a day of waiting.
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(Script, MalformedLinesStopWithTheirLineNumber) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"wait\n", 1},
      {"wait 10\nwait -5\n", 2},
      {"wait 1.5\n", 1},
      {"wait ten\n", 1},
      {"press 10\n", 1},
      {"move 1 2 3\n", 1},
      {"release x y\n", 1},
      {"tap\n", 1},
      {"tap a b c\n", 1},
      {"screenshot\n", 1},
      {"screenshot shot.jpg\n", 1},
      {"contrast\n", 1},
      {"contrast a.tsv b.tsv\n", 1},
      {"cancel 1 2\n", 1},
      {"# fine\n\njump 1 2\n", 3},
      // Past the caps, or numbers that would overflow on the way to the clock or a touch.
      {"wait 99999999999999\n", 1},
      {"wait 3600001\n", 1},
      {"wait 2000\nwait 9223372036854774784\n", 2},
      // A day of virtual time in all: 24 hours of waits run, one more millisecond does not.
      {repeated("wait 3600000\n", 24) + "wait 1\n", 25},
      {repeated("wait 3600000\n", 80660), 25},
      {"wait inf\n", 1},
      {"wait nan\n", 1},
      {"wait 1e19\n", 1},
      {"press inf 0\n", 1},
      {"move nan nan\n", 1},
      {"release 0 -1e300\n", 1},
      {"tap 100001 5\n", 1},
      {"live now\n", 1},
      {"wait 10\nlive\nwait 10\n", 3},
      {"live\n# a comment may follow\n\nlive\n", 4},
  };
  for (const auto& [text, line] : cases) {
    // Cut to 60 characters because one case is over a million characters long.
    SCOPED_TRACE(text.substr(0, 60));
    const auto script = parse(text);
    EXPECT_EQ(script.errorLine, line);
    RecordingHost host;
    std::ostringstream errors;
    // The failed script is handed to the runner all the same. It must repeat the parse error and
    // make no call, not even for good lines before the bad one: "wait 10" ahead of "wait -5" does
    // not run.
    EXPECT_EQ(platform::runScript(script, host, errors), 2);
    EXPECT_TRUE(host.calls.empty()) << "nothing runs from a script that did not parse";
    EXPECT_NE(errors.str().find("line " + std::to_string(line)), std::string::npos) << errors.str();
  }
}

// The caps themselves are allowed.
TEST(Script, WaitsAndCoordinatesUpToTheirCapsRun) {
  RecordingHost host;
  // "1e3" is accepted because its value is whole, and it runs as 1000.
  const auto script = parse("wait 3600000\ntap 100000 -100000\nwait 1e3\n");
  ASSERT_EQ(script.errorLine, 0) << script.error;
  // 23 * 3600000 + 3599000 + 1000 = 86400000 ms, exactly a day. Only parsing is checked; the tap
  // between the waits does not reset the total.
  const auto day = parse(repeated("wait 3600000\n", 23) + "wait 3599000\ntap 1 1\nwait 1000\n");
  EXPECT_EQ(day.errorLine, 0) << day.error;
  std::ostringstream errors;
  EXPECT_EQ(platform::runScript(script, host, errors), 0);
  const std::vector<std::string> expected = {"advance 3600000", "press 100000 -100000",
                                             "release 100000 -100000", "advance 1000"};
  EXPECT_EQ(host.calls, expected);
}

// A bad line is quoted in the message, cut short and with its control bytes masked, so that a
// huge or binary line cannot flood the terminal.
TEST(Script, BadLinesAreQuotedShortened) {
  // A short line is quoted whole, a long one is cut to 60 characters plus "...", and the escape
  // byte is shown as "?".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"jump 1 2", "\"jump 1 2\": unknown command"},
      {std::string(100000, 'x'), "\"" + std::string(60, 'x') + "...\": unknown command"},
      {"wait \x1b[2J", "\"wait ?[2J\": wait takes a whole number of milliseconds up to 3600000"},
  };
  for (const auto& [line, error] : cases) {
    SCOPED_TRACE(error);
    EXPECT_EQ(parse(line + "\n").error, error);
  }
  RecordingHost host;
  std::ostringstream errors;
  // This line parses well and fails only when the name is looked up, so the runner's own messages
  // need the same cut.
  EXPECT_EQ(platform::runScript(parse("tap " + std::string(5000, 'n') + "\n"), host, errors), 2);
  EXPECT_EQ(errors.str(),
            "script line 1: no visible object named " + std::string(60, 'n') + "...\n");
}

TEST(Script, LiveEndsTheScriptAndIsNoCommand) {
  RecordingHost host;
  const auto script = parse("wait 10\nlive\n# nothing after it\n");
  ASSERT_EQ(script.errorLine, 0) << script.error;
  // "live" shows up only as this flag. It makes no call to the host, and the run before it still
  // returns 0.
  EXPECT_TRUE(script.endsLive);
  EXPECT_FALSE(parse("wait 10\n").endsLive);
  std::ostringstream errors;
  EXPECT_EQ(platform::runScript(script, host, errors), 0);
  EXPECT_EQ(host.calls, std::vector<std::string>{"advance 10"});
}

// A missing name is not a parse error, so the wait before it has already run when the script
// stops. The wait after it does not run.
TEST(Script, TapOnAMissingNameStopsTheRunAtThatLine) {
  RecordingHost host;
  const auto script = parse("wait 10\ntap answer3\nwait 10\n");
  std::ostringstream errors;
  EXPECT_EQ(platform::runScript(script, host, errors), 2);
  EXPECT_EQ(host.calls, std::vector<std::string>{"advance 10"});
  EXPECT_NE(errors.str().find("line 2"), std::string::npos);
  EXPECT_NE(errors.str().find("answer3"), std::string::npos);
}

// A screenshot that cannot be written changes nothing in the game: the script plays on to its
// end, which then fails with one line naming the first screenshot lost.
TEST(Script, FailedScreenshotsLetTheRunGoOnAndFailItAtItsEnd) {
  RecordingHost host;
  host.screenshotsFail = true;
  std::ostringstream errors;
  EXPECT_EQ(platform::runScript(parse("screenshot a.png\nwait 5\nscreenshot b.png\nwait 6\n"), host,
                                errors),
            2);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"screenshot a.png", "advance 5",
                                                  "screenshot b.png", "advance 6"}));
  EXPECT_EQ(errors.str(), "script line 1: cannot write screenshot a.png\n");
}

// The runner asks the host after a call and drops the remaining lines. A quit counts as success,
// hence the 0.
TEST(Script, StopsWhenTheGameAsksToQuit) {
  RecordingHost host;
  host.quitAfterCalls = 1;
  std::ostringstream errors;
  EXPECT_EQ(platform::runScript(parse("wait 1\nwait 2\nwait 3\n"), host, errors), 0);
  EXPECT_EQ(host.calls, std::vector<std::string>{"advance 1"});
}

}  // namespace
