/*
 * Checks the reading of command-line words into launch options. The parser is expected to report a
 * bad command line through an error text rather than an exception, and to leave that text empty
 * when all is well, so the tests of good lines look at the error before the options.
 */
#include "platform/run/launch_options.h"

#include <gtest/gtest.h>

namespace {

TEST(LaunchOptions, DefaultsAreAPlainWindowedLaunch) {
  const auto parsed = platform::parseLaunchOptions({});
  EXPECT_EQ(parsed.error, "");
  EXPECT_FALSE(parsed.options.script);
  EXPECT_EQ(parsed.options.size.width, 450);
  EXPECT_EQ(parsed.options.size.height, 800);
  EXPECT_FALSE(parsed.options.demoAds);
  EXPECT_FALSE(parsed.options.seed);
  EXPECT_FALSE(parsed.options.exitAfterFirstFrame);
}

TEST(LaunchOptions, EveryOptionIsRead) {
  // The lone "-" after --trace is its value, although it starts like an option, and "iPhone OS"
  // arrives as one word with its space.
  const auto parsed = platform::parseLaunchOptions(
      {"--script",   "play.txt",        "--window",  "--trace",
       "-",          "--data-dir",      "/tmp/d",    "--size",
       "1536x2048",  "--platform-name", "iPhone OS", "--platform-version",
       "7.0.4",      "--demo-ads",      "--seed",    "42",
       "--settings", "s.json",          "--assets",  "a"});
  ASSERT_EQ(parsed.error, "");
  const auto& o = parsed.options;
  EXPECT_EQ(o.script, "play.txt");
  EXPECT_TRUE(o.window);
  EXPECT_EQ(o.trace, "-");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.size.width, 1536);
  EXPECT_EQ(o.size.height, 2048);
  EXPECT_EQ(o.platformName, "iPhone OS");
  EXPECT_EQ(o.platformVersion, "7.0.4");
  EXPECT_TRUE(o.demoAds);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.settings, "s.json");
  EXPECT_EQ(o.assets, "a");
}

TEST(LaunchOptions, ExitAfterFirstFrameIsForAWindowRun) {
  const auto parsed =
      platform::parseLaunchOptions({"--size", "720x1280", "--exit-after-first-frame"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.exitAfterFirstFrame);
}

TEST(LaunchOptions, BadCommandLinesAreNamed) {
  // Each entry pairs the words with the option the error must name. "0x800" has a width of 0,
  // "450x800px" has letters after the height, and the last fails because --exit-after-first-frame
  // does not go with a script.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--size", "450"}, "--size"},
      {{"--size", "0x800"}, "--size"},
      {{"--size", "450x800px"}, "--size"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "abc"}, "--seed"},
      {{"--trace"}, "--trace"},
      {{"--fullscreen"}, "--fullscreen"},
      {{"--exit-after-first-frame", "--script", "s.txt"}, "--exit-after-first-frame"},
  };
  for (const auto& [args, named] : cases) {
    SCOPED_TRACE(named);
    const auto parsed = platform::parseLaunchOptions(args);
    EXPECT_NE(parsed.error.find(named), std::string::npos) << parsed.error;
  }
}

}  // namespace
