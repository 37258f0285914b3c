/*
 * Checks the start-up step that reads the skips, removes and hints counters from their boxes.
 * loadStoredCounters prints what it finds to the console, puts the values into the game state, and
 * fills in and saves the default where a value is absent. A memory store stands in for the device
 * and counts saves and boxes kept aside; a recording system collects the console lines. The later
 * tests cover damaged values, the limits of an int, failing saves, and StoredCounter's own store
 * and setInMemory.
 */
#include "app/stored_counters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>

#include "support/memory_box_store.h"
#include "support/recording_system.h"

namespace {

using nlohmann::json;
using ::testing::ElementsAreArray;

// What a first launch stores in each box, as its console shows it.
constexpr int kDefault = app::kCounterDefault;
const std::string kShown = std::to_string(kDefault);

struct Launch {
  std::string description;
  json skips, removes, hints;  // what each box holds before the launch; null for a fresh box
  // Three lines for the values read, in the order skips, removes, hints, with nil for an absent
  // one, then one more line for each default filled in. OnlyHintsMissing therefore gives four: 12,
  // 7, nil and the default.
  std::vector<std::string> console;
  int skipsAfter, removesAfter, hintsAfter;
  std::vector<std::string> saved;  // the boxes saved, once each
};

// Used by GoogleTest to name the case in a failure message instead of dumping its fields.
std::ostream& operator<<(std::ostream& out, const Launch& c) {
  return out << c.description;
}

class StoredCounters : public ::testing::TestWithParam<Launch> {};

TEST_P(StoredCounters, ReadPrintAndFillInTheCounters) {
  const Launch c = GetParam();
  test_support::MemoryBoxStore store;
  // A null leaves the box out of the store altogether, which is how a first launch looks; an empty
  // or foreign box would be a different case.
  if (!c.skips.is_null()) store.preload("skips", c.skips);
  if (!c.removes.is_null()) store.preload("removes", c.removes);
  if (!c.hints.is_null()) store.preload("hints", c.hints);
  test_support::RecordingSystem console;
  app::GameState state;

  app::loadStoredCounters(store, console, state);

  EXPECT_THAT(console.lines, ElementsAreArray(c.console));
  EXPECT_EQ(state.Skips.value(), c.skipsAfter);
  EXPECT_EQ(state.Removes.value(), c.removesAfter);
  EXPECT_EQ(state.Hints.value(), c.hintsAfter);
  // Fatal on purpose: the boxes are dereferenced right below, and a missing one would crash the
  // whole test program.
  ASSERT_TRUE(state.Skips.box() && state.Removes.box() && state.Hints.box());
  EXPECT_EQ(state.Skips.box()->name(), "skips");
  EXPECT_EQ(state.Removes.box()->name(), "removes");
  EXPECT_EQ(state.Hints.box()->name(), "hints");
  EXPECT_TRUE(store.keptAside.empty()) << "an absent value is no damage";
  for (const std::string name : {"skips", "removes", "hints"}) {
    // Boxes not listed must have a save count of 0, so a needless write of a value that was
    // already sound fails the test as well.
    const bool savedNow = std::find(c.saved.begin(), c.saved.end(), name) != c.saved.end();
    EXPECT_EQ(store.saveCount(name), savedNow ? 1 : 0) << name;
    if (savedNow) {
      // Each box keeps its counter under a key equal to the box's own name.
      EXPECT_EQ(store.saved(name)[name], app::kCounterDefault) << name;
    }
  }
}

// The description becomes part of the test's name through the lambda at the end, so it must be
// unique and made of letters and digits only. In OtherKeysDoNotCount each box holds another
// counter's key: its own value is absent, so the default goes in, but nothing is kept aside
// because nothing is damaged.
INSTANTIATE_TEST_SUITE_P(Launches, StoredCounters,
                         // The first launch's fifty of each is the game's rule, stated here;
                         // every other case takes the default from the program.
                         ::testing::Values(Launch{"FirstLaunch",
                                                  nullptr,
                                                  nullptr,
                                                  nullptr,
                                                  {"nil", "nil", "nil", "50", "50", "50"},
                                                  50,
                                                  50,
                                                  50,
                                                  {"skips", "removes", "hints"}},
                                           Launch{"LaterLaunch",
                                                  {{"skips", 50}},
                                                  {{"removes", 50}},
                                                  {{"hints", 43}},
                                                  {"50", "50", "43"},
                                                  50,
                                                  50,
                                                  43,
                                                  {}},
                                           Launch{"OnlyHintsMissing",
                                                  {{"skips", 12}},
                                                  {{"removes", 7}},
                                                  nullptr,
                                                  {"12", "7", "nil", kShown},
                                                  12,
                                                  7,
                                                  kDefault,
                                                  {"hints"}},
                                           Launch{"ZeroStaysZero",
                                                  {{"skips", 0}},
                                                  {{"removes", 0}},
                                                  {{"hints", 0}},
                                                  {"0", "0", "0"},
                                                  0,
                                                  0,
                                                  0,
                                                  {}},
                                           Launch{"OtherKeysDoNotCount",
                                                  {{"removes", 5}},
                                                  {{"hints", 5}},
                                                  {{"skips", 5}},
                                                  {"nil", "nil", "nil", kShown, kShown, kShown},
                                                  kDefault,
                                                  kDefault,
                                                  kDefault,
                                                  {"skips", "removes", "hints"}},
                                           Launch{"ExtremesOfAnIntAreKept",
                                                  {{"skips", 2147483647}},
                                                  {{"removes", -2147483648LL}},
                                                  {{"hints", -1}},
                                                  {"2147483647", "-2147483648", "-1"},
                                                  2147483647,
                                                  -2147483648,
                                                  -1,
                                                  {}}),
                         [](const auto& info) { return info.param.description; });

// Anything but a JSON integer within an int is absent, and replaced like a missing value; the
// box as it was, other keys included, is first kept aside.
TEST(StoredCounters, ValuesThatAreNotWholeIntsCountAsAbsent) {
  // 3.0 is refused although it is whole, because JSON holds it as a floating-point number.
  // 2147483648 and -2147483649 lie one past either end of an int. 18446744073709551615 would turn
  // into -1 if it were simply cast to an int, and -1 is a value that counts as good. A null stored
  // under the key is treated as damage too, unlike a missing key.
  const std::vector<json> notWhole = {"12",
                                      3.5,
                                      3.0,
                                      1e12,
                                      2147483648LL,
                                      -2147483649LL,
                                      18446744073709551615ULL,
                                      nullptr,
                                      true,
                                      json::array({12}),
                                      json::object({{"hints", 12}})};
  for (const json& value : notWhole) {
    SCOPED_TRACE(value.dump());
    test_support::MemoryBoxStore store;
    // The other two boxes hold sound values, which shows that damage in one box leaves its
    // neighbours alone: they are printed as 9 and 8 and only hints is kept aside.
    store.preload("skips", {{"skips", 9}});
    store.preload("removes", {{"removes", 8}});
    store.preload("hints", {{"hints", value}, {"keep", "me"}});
    test_support::RecordingSystem console;
    app::GameState state;
    app::loadStoredCounters(store, console, state);
    ASSERT_EQ(store.keptAside.size(), 1u);
    EXPECT_EQ(store.keptAside[0].first, "hints");
    // The copy kept aside still has the bad value, while the box saved afterwards has the default
    // in its place and the unrelated key untouched.
    EXPECT_EQ(store.keptAside[0].second, json({{"hints", value}, {"keep", "me"}}));
    EXPECT_EQ(store.saved("hints")["keep"], "me");
    EXPECT_THAT(console.lines, ElementsAreArray(std::vector<std::string>{"9", "8", "nil", kShown}));
    EXPECT_EQ(state.Hints.value(), kDefault);
    EXPECT_EQ(store.saved("hints")["hints"], kDefault);
    EXPECT_EQ(store.saveCount("hints"), 1);
  }
}

// A box's text parses a number without a sign as unsigned and one with a minus as signed, so
// the limits of an int are met on both branches when they come from text.
TEST(StoredCounters, TheLimitsOfAnIntAsParsedFromText) {
  // The rows sit on each limit and one step past it. 18446744073709551616 no longer fits an
  // unsigned 64-bit integer, so the JSON parser makes it a floating-point number, which is refused
  // for its type.
  const std::vector<std::pair<std::string, std::string>> rows = {{"2147483647", "2147483647"},
                                                                 {"2147483648", "nil"},
                                                                 {"-2147483648", "-2147483648"},
                                                                 {"-2147483649", "nil"},
                                                                 {"0", "0"},
                                                                 {"18446744073709551616", "nil"}};
  for (const auto& [text, shown] : rows) {
    SCOPED_TRACE(text);
    test_support::MemoryBoxStore store;
    // The number is spliced into JSON text so that the parser picks its type; a value built in C++
    // would carry the type of its literal.
    store.preload("hints", json::parse("{\"hints\":" + text + "}"));
    test_support::RecordingSystem console;
    app::GameState state;
    app::loadStoredCounters(store, console, state);
    ASSERT_GE(console.lines.size(), 3u);
    // Index 2 is the line for hints, since skips and removes are read and printed before it. Both
    // are nil here because their boxes are not preloaded.
    EXPECT_EQ(console.lines[2], shown);
    EXPECT_EQ(state.Hints.value(), shown == "nil" ? kDefault : std::stoi(shown));
  }
}

TEST(StoredCounters, FailedSaveStillSetsTheDefault) {
  test_support::MemoryBoxStore store;
  // Every box is absent and no save goes through, yet the game must be playable with the defaults
  // in memory. Six lines are what a normal first launch prints: three reads and three defaults.
  store.saveSucceeds = false;
  test_support::RecordingSystem console;
  app::GameState state;
  app::loadStoredCounters(store, console, state);
  EXPECT_EQ(state.Skips.value(), kDefault);
  EXPECT_EQ(state.Removes.value(), kDefault);
  EXPECT_EQ(state.Hints.value(), kDefault);
  EXPECT_EQ(console.lines.size(), 6u);
}

TEST(StoredCounters, TheReturnedBoxesHoldTheDefaults) {
  test_support::MemoryBoxStore store;
  test_support::RecordingSystem console;
  app::GameState state;
  app::loadStoredCounters(store, console, state);
  // The box attached to the counter must hold the default as well, not just the counter's value in
  // memory.
  EXPECT_EQ(state.Skips.box()->get("skips"), json(kDefault));
  EXPECT_EQ(state.Removes.box()->get("removes"), json(kDefault));
  EXPECT_EQ(state.Hints.box()->get("hints"), json(kDefault));
}

// The shell and browser tests take the default from this fixture; it must say what the
// program does.
TEST(StoredCounters, TheFixtureOfTheOtherTestsStatesTheDefault) {
  // The directory macro is joined to the file name by the compiler, so it has to be a string
  // literal.
  std::ifstream in(TAVIN_FIXTURE_DIR "/first_launch.json");
  ASSERT_TRUE(in) << "cannot read first_launch.json";
  // A missing key makes at() throw, which fails the test rather than comparing against null.
  EXPECT_EQ(json::parse(in).at("storedCounterDefault"), json(kDefault));
}

// store() keeps the value, the box and the device together; the title's in-memory reset
// leaves the box as it was.
TEST(StoredCounter, StoreSavesOnceAndIsSeenByTheNextLoad) {
  test_support::MemoryBoxStore store;
  store.preload("hints", {{"hints", 7}, {"other", "kept"}});
  test_support::RecordingSystem console;
  app::GameState state;
  app::loadStoredCounters(store, console, state);
  // Loading has just saved skips and removes, which were absent, so without this reset the totals
  // below would start at 2 instead of 0.
  store.resetCounts();

  // The value in memory becomes 50 while the box keeps its 7, and nothing is saved.
  state.Hints.setInMemory(50);
  EXPECT_EQ(store.totalSaves(), 0);
  EXPECT_EQ(state.Hints.box()->get("hints"), json(7));

  state.Hints.store(42);
  EXPECT_EQ(state.Hints.value(), 42);
  EXPECT_EQ(state.Hints.box()->get("hints"), json(42));
  EXPECT_EQ(store.saveCount("hints"), 1);
  EXPECT_EQ(store.totalSaves(), 1);

  // A second state loaded from the same store plays the part of the next launch: it must find 42,
  // and the unrelated key must have survived the save.
  app::GameState next;
  app::loadStoredCounters(store, console, next);
  EXPECT_EQ(next.Hints.value(), 42);
  EXPECT_EQ(next.Hints.box()->get("other"), json("kept"));
}

TEST(StoredCounter, RefusesToStoreBeforeStartUp) {
  // Built by name alone and never passed through loadStoredCounters, so it has no box to write to.
  // The refused 3 must not stay in memory either, which is why value() still has to test false.
  app::StoredCounter hints("hints");
  EXPECT_THROW(hints.store(3), std::logic_error);
  EXPECT_FALSE(hints.value());
}

}  // namespace
