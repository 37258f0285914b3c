/*
 * Drives the result screen through a GameHarness, a whole game whose audio, random draws and clock
 * the tests can read or set. A test writes the game state, requests the screen and then checks
 * what entry produced: the view's children, the recorded audio calls and the trace lines. The
 * state has to be set before the request, because an unfaded request builds the screen at once.
 * Time moves when a test calls advance(), so delays are checked to the millisecond. Tests that
 * enter repeatedly go back to the title in between, since a request for the current scene is not
 * an entry.
 */
#include "scenes/result_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/display_nodes.h"
#include "scenes/result_phrases.h"
#include "scenes/scene_names.h"
#include "scenes/scene_registry.h"
#include "support/game_harness.h"

namespace {

using platform::Group;
using platform::Text;
using test_support::GameHarness;
using Strings = std::vector<std::string>;

class ResultSceneTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs on a game that did not
  // start; the harness's error text is printed with it.
  void SetUp() override { ASSERT_EQ(game.start(scenes::registerScenes), 0) << game.errors.str(); }

  // The result screen as the question screen leaves it: `level` just played, right or wrong.
  void enter(int level, bool isCorrect, int numberCorrect) {
    // These fields are the screen's input and entry reads them during the request below, so
    // setting them afterwards would have no effect on what is shown or counted.
    app::GameState& state = game.ctx().state;
    state.level = level;
    state.isCorrect = isCorrect;
    state.numberCorrect = numberCorrect;
    game.engine.scenes.request(scenes::kResultScene);
    // An ASSERT in a helper returns from the helper, not from the test that called it, and it
    // needs a void return type.
    ASSERT_EQ(game.engine.scenes.current(), scenes::kResultScene);
  }
  // Back to the title, leaving the result screen loaded.
  void leave() {
    game.engine.scenes.request(scenes::kTitleScene);
    ASSERT_EQ(game.engine.scenes.current(), scenes::kTitleScene);
  }

  // The screen's view, found through its panel; throws when the screen is not shown.
  std::shared_ptr<Group> view() const {
    // The panel is a direct child of the view, so its parent is the view's Group; the static cast
    // relies on that and checks nothing.
    const auto panel = game.shownObject("resultPanel");
    return std::static_pointer_cast<Group>(panel->parent()->shared_from_this());
  }
  // The view's texts other than the score line: the praise or the consolation.
  std::vector<const Text*> phrases() const {
    // The pointers are borrowed from the view's children. Exit empties the view, so use them
    // before calling leave().
    std::vector<const Text*> found;
    for (const auto& child : view()->children()) {
      const auto* text = dynamic_cast<const Text*>(child.get());
      // The phrase has an empty name, so it is recognised by not being the score line. Another
      // Text added to the screen would turn up here and break the size checks of 1.
      if (text && text->name() != "myText") found.push_back(text);
    }
    return found;
  }
  std::shared_ptr<platform::ImageButton> next() const {
    return game.shownObject<platform::ImageButton>("answer1");
  }
  // For the 420 by 130 button at rest, the bounds start at 190, 1123, which gives 190 + 210 = 400
  // and 1123 + 65 = 1188. While it slides, the result is right only for the moment of the call.
  platform::Point centreOf(const platform::DisplayObject& o) const {
    const auto b = o.contentBounds();
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  // Compares the whole details string, so "next" does not count an event whose details are "next
  // fade 400".
  long count(const std::string& event, const std::string& details) const {
    const Strings all = game.traceEvents(event);
    return std::count(all.begin(), all.end(), details);
  }

  // gtest builds a new fixture for each test, so state, trace and audio calls start afresh per
  // test, but they carry over between the passes of a loop inside one.
  GameHarness game;
};

// The screen from bottom to top, the count and the score line after a right and a wrong answer.
TEST_F(ResultSceneTest, EntryBuildsTheScreenAndCountsOnlyARightAnswer) {
  struct Case {
    bool isCorrect;
    int before;
    int after;
    std::string line;
  };
  // The right answers go from 4 to 5 and from 49 to 50, the full score; the wrong ones leave 0 and
  // 17 as they were.
  const Case cases[] = {{true, 4, 5, "5 /50 Correct"},
                        {false, 0, 0, "0 /50 Correct"},
                        {false, 17, 17, "17 /50 Correct"},
                        {true, 49, 50, "50 /50 Correct"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    enter(3, c.isCorrect, c.before);
    EXPECT_EQ(game.ctx().state.numberCorrect, c.after);
    // Entry leaves the flag true even when it came in false, so enter() has to write it again on
    // every pass.
    EXPECT_TRUE(game.ctx().state.isCorrect) << "true between questions";

    Strings names;
    for (const auto& child : view()->children()) names.push_back(child->name());
    // Children are listed from bottom to top, so this fixes the drawing order as well as the set.
    // The empty name is the praise or consolation.
    EXPECT_EQ(names, (Strings{"bg", "d1", "resultPanel", "", "myText", "answer1"}));
    const auto score = std::dynamic_pointer_cast<Text>(game.engine.stage.findShown("myText"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text(), c.line);
    EXPECT_EQ(score->font(), "arial");
    EXPECT_EQ(score->fontSize(), 65);
    EXPECT_EQ(score->tint(), (platform::Color{1, 0, 0}));
    // 711.5 - 75 = 636.5, a little above the middle of the 1423 high screen.
    EXPECT_DOUBLE_EQ(score->y(), 1423.0 / 2 - 75);

    const auto panel = game.engine.stage.findShown("resultPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_DOUBLE_EQ(panel->scaledSize().width, 700);
    EXPECT_DOUBLE_EQ(panel->scaledSize().height, 1383);
    EXPECT_EQ(panel->tint(), platform::kBlack);
    EXPECT_DOUBLE_EQ(panel->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(game.shownObject("d1")->alpha(), 0.4);
    // Without this the next pass would request the scene that is already current, and nothing
    // would be built or counted.
    leave();
  }
}

// Only a right answer brings the cheers, 100 ms after entry, in this order of calls.
TEST_F(ResultSceneTest, CheersFollowOnlyARightAnswer) {
  enter(3, false, 2);
  game.advance(5000);
  EXPECT_TRUE(game.audio.calls.empty()) << "no cheers after a wrong answer";
  leave();
  game.audio.calls.clear();

  enter(4, true, 2);
  // 99 ms must be silent and one more must not be, which pins the delay to exactly 100 ms.
  game.advance(99);
  EXPECT_TRUE(game.audio.calls.empty());
  game.advance(1);
  EXPECT_EQ(game.audio.calls,
            (Strings{"volume 16 0.200000", "play cheers.mp3 16", "fadeout 16 4000"}));
  // The trace reports the 4000 ms limit as part of the play, while the audio layer sees it as a
  // separate fadeout call after it.
  EXPECT_EQ(game.traceEvents("sound.play"), Strings{"cheers.mp3 channel=16 loops=0 limit=4000"});
}

// Leaving while the cheers sound cuts them off; leaving before they start keeps them silent.
TEST_F(ResultSceneTest, LeavingStopsTheCheersAndEmptiesTheView) {
  enter(4, true, 0);
  game.advance(200);
  // Held across the exit, because view() throws once the screen is no longer shown.
  const auto shown = view();
  game.audio.calls.clear();
  game.trace.str("");
  leave();
  EXPECT_EQ(game.audio.calls, (Strings{"rewind 16", "stop 16"}));
  // Drops the time, so "200 scene.exit next" becomes "scene.exit next". A line with no space is
  // kept whole: find gives npos, and npos + 1 wraps to 0.
  const Strings lines = [&] {
    Strings all;
    std::istringstream in(game.trace.str());
    for (std::string line; std::getline(in, line);) all.push_back(line.substr(line.find(' ') + 1));
    return all;
  }();
  // The sound is stopped within the exit, before the title is entered. The title has no load line
  // because it was still loaded.
  EXPECT_EQ(lines, (Strings{"scene.request start", "scene.exit next", "sound.rewind channel=16",
                            "sound.stop channel=16", "scene.enter start"}));
  EXPECT_TRUE(shown->children().empty());

  enter(5, true, 0);
  // Halfway to the 100 ms start, so the timer for the cheers is pending when the screen is left.
  game.advance(50);
  leave();
  game.audio.calls.clear();
  game.trace.str("");
  game.advance(1000);
  EXPECT_TRUE(game.audio.calls.empty()) << "cheers due after the exit";
  EXPECT_TRUE(game.traceEvents("timer.fire").empty()) << "the exit cancelled them";
}

// An entry after the screen's own exit, with the scene still loaded, builds it all again.
TEST_F(ResultSceneTest, EveryEntryBuildsTheWholeScreenOnALiveView) {
  enter(3, true, 0);
  const auto first = view();
  leave();
  enter(4, false, 1);
  ASSERT_EQ(view(), first) << "the same scene, still loaded";
  // Six, not twelve: the exit emptied the view, so the second entry does not stack a second set of
  // children on the first.
  EXPECT_EQ(first->children().size(), 6u);
  EXPECT_EQ(count("scene.load", "next"), 1);
  EXPECT_EQ(game.traceEvents("text").back(), "myText \"1 /50 Correct\" font=arial size=65");
  game.advance(1000);
  EXPECT_TRUE(next()->isEnabled()) << "the slide runs again";
}

// A second request while the screen is current, or while the fade into it runs, is no entry.
TEST_F(ResultSceneTest, ASecondRequestNeverEntersAgain) {
  enter(3, true, 0);
  game.engine.scenes.request(scenes::kResultScene);
  game.advance(1300);
  game.engine.scenes.request(scenes::kResultScene);
  EXPECT_EQ(count("scene.enter", "next"), 1);
  // A repeated entry would show up here too, since each entry after a right answer adds one.
  EXPECT_EQ(game.ctx().state.numberCorrect, 1);
  leave();

  // Requested directly because enter() does not fade. The count still stands at 1 from the first
  // entry.
  game.ctx().state.isCorrect = true;
  game.engine.scenes.request(scenes::kResultScene, platform::Fade{platform::Millis(400)});
  // Halfway through the 400 ms fade, so the next two requests name the scene being faded in, once
  // without a fade and once with one.
  game.advance(200);
  game.engine.scenes.request(scenes::kResultScene);
  game.engine.scenes.request(scenes::kResultScene, platform::Fade{platform::Millis(400)});
  game.advance(1000);
  EXPECT_EQ(count("scene.enter", "next"), 2);
  EXPECT_EQ(game.ctx().state.numberCorrect, 2);
}

TEST_F(ResultSceneTest, EntryUnloadsEveryQuestionScreen) {
  game.engine.scenes.request(scenes::questionScene(7));
  game.engine.scenes.request(scenes::questionScene(12));
  // Clears the lines from the two question screens, so that the removals read below belong to the
  // result screen's entry.
  game.trace.str("");
  enter(12, true, 0);
  // Only the two loaded screens leave a trace line; the loop below goes over all the others as
  // well.
  EXPECT_EQ(game.traceEvents("scene.remove"), (Strings{"ques7", "ques12"}));
  for (int n = 1; n <= scenes::kQuestionCount; ++n)
    EXPECT_FALSE(game.engine.scenes.isLoaded(scenes::questionScene(n))) << n;
  EXPECT_EQ(game.system.immersiveCalls, 2) << "start-up, then the result screen's load";
}

// The advert breaks: after questions 8, 16, 24, 32 and 40, before anything is drawn.
TEST_F(ResultSceneTest, AdvertBreaksFollowQuestionsEightSixteenTwentyFourThirtyTwoAndForty) {
  for (int level = 1; level <= scenes::kQuestionCount; ++level) {
    game.trace.str("");
    // Mixes right and wrong answers across the breaks: 24 is divisible by 3 and counts as right,
    // while 8, 16, 32 and 40 are wrong. The advert must not depend on the answer.
    enter(level, level % 3 == 0, 0);
    const bool advert = level == 8 || level == 16 || level == 24 || level == 32 || level == 40;
    // Keeps just the advert and text events, in trace order, so that the comparison shows whether
    // the advert came before the phrase and the score line.
    Strings events;
    std::istringstream in(game.trace.str());
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string time, event;
      fields >> time >> event;
      if (event == "ad.show" || event == "text") events.push_back(event);
    }
    if (advert)
      EXPECT_EQ(events, (Strings{"ad.show", "text", "text"})) << "level " << level;
    else
      EXPECT_EQ(events, (Strings{"text", "text"})) << "level " << level;
    leave();
  }
}

// A game folder whose breaks come after its first and its last question, the ends of the range.
class ResultSceneEdgeBreaksTest : public ResultSceneTest {
 protected:
  // Replaces the base SetUp instead of calling it, because the application must be given the
  // altered game file before it starts.
  void SetUp() override {
    auto file =
        content::GameFile::load(std::filesystem::path(TAVIN_ASSET_DIR) / content::kGameFileName);
    // Clears the breaks that the game file brings, so the two set next are the only ones left.
    for (auto& q : file.questions) q.advertBreakAfter = false;
    file.questions.front().advertBreakAfter = file.questions.back().advertBreakAfter = true;
    game.application = std::make_unique<app::Application>(scenes::registerScenes, std::move(file));
    game.options.assets = TAVIN_ASSET_DIR;
    ASSERT_EQ(game.application->start(game.engine, game.services, game.options, game.errors), 0)
        << game.errors.str();
  }
};

TEST_F(ResultSceneEdgeBreaksTest, BreaksAfterTheFirstAndLastQuestionAreShown) {
  for (int level = 1; level <= scenes::kQuestionCount; ++level) {
    game.trace.str("");
    enter(level, true, 0);
    // The bool converts to 0 or 1, so this asks for exactly one advert at the two ends and none in
    // between.
    EXPECT_EQ(game.traceEvents("ad.show").size(), level == 1 || level == scenes::kQuestionCount)
        << "level " << level;
    leave();
  }
}

// Every praise row can be drawn; each shows on one line in its own size, 320 above the centre.
TEST_F(ResultSceneTest, EveryPraiseRowIsShownInChalkAtItsSize) {
  for (int row = 1; row <= scenes::kPraiseRows; ++row) {
    SCOPED_TRACE(row);
    // Fixes the next draw, so the loop visits each row in turn rather than leaving it to chance.
    game.random.queued = {row};
    game.random.ranges.clear();
    enter(2, true, 0);
    // One recorded pair means one draw per entry, and its upper end has to match the number of
    // praise rows.
    EXPECT_EQ(game.random.ranges, (std::vector<std::pair<int, int>>{{1, 43}}));
    const auto texts = phrases();
    ASSERT_EQ(texts.size(), 1u);
    const scenes::Praise& praise = scenes::praiseRow(row);
    EXPECT_EQ(texts[0]->text(), praise.text);
    EXPECT_EQ(texts[0]->font(), "chalkduster");
    EXPECT_EQ(texts[0]->fontSize(), praise.size);
    EXPECT_EQ(texts[0]->wrapWidth(), 0) << "one line";
    EXPECT_EQ(texts[0]->tint(), (platform::Color{1, 1, 0}));
    EXPECT_DOUBLE_EQ(texts[0]->x(), 400);
    // 711.5 - 320 = 391.5.
    EXPECT_DOUBLE_EQ(texts[0]->y(), 1423.0 / 2 - 320);
    leave();
  }
}

TEST_F(ResultSceneTest, PraiseTableRowsAsWritten) {
  struct Row {
    int row;
    std::string_view text;
    int size;
  };
  // Literal copies, because the test above takes its expected text from the table itself and would
  // accept any wording. The hex escape in row 24 ends before "ve" since v is not a hex digit.
  const Row rows[] = {{1, "You Are Awesome!", 65},
                      {3, "Bodacious!", 85},
                      {12, "Even grumpy cat approves!", 40},
                      {15, "You're heating up!", 65},
                      {24, "We\xE2\x80\x99ve underestimated you...", 40},
                      {32, "Cranked it up to 11!", 55},
                      {43, "They're in another castle.", 45}};
  for (const Row& r : rows) {
    EXPECT_EQ(scenes::praiseRow(r.row).text, r.text) << r.row;
    EXPECT_EQ(scenes::praiseRow(r.row).size, r.size) << r.row;
  }
  int typographic = 0;
  // Each row adds 0 or 1, however many such apostrophes it holds.
  for (const scenes::Praise& p : scenes::praiseTable())
    typographic += p.text.find("\xE2\x80\x99") != std::string_view::npos;
  EXPECT_EQ(typographic, 1) << "only row 24 has the typographic apostrophe";
  // Rows are numbered from 1, so 0 and 44 are the nearest values outside 1 to 43.
  EXPECT_THROW(scenes::praiseRow(0), std::out_of_range);
  EXPECT_THROW(scenes::praiseRow(44), std::out_of_range);
}

// Draws 1 to 6 pick their row; 7 and anything else the last. Arial 60, wrapped at 650, at h/4.
TEST_F(ResultSceneTest, ConsolationRowsByDraw) {
  struct Case {
    int draw;
    std::string_view text;
  };
  // 0, 8 and -3 lie outside the 1 to 7 that the screen asks for; they pin the fallback to the last
  // row.
  const Case cases[] = {
      {1, "If I agreed with you,\nwe'd both be wrong."},
      {2, "Don't blame yourself.\nLet me do it!"},
      {3, "You almost got\nthe correct answer!"},
      {4, "If at first you don't succeed\ntry, try again!"},
      {5, "The fact that no\none understands you\ndoesn't mean you're\nan artist."},
      {6, "So close...\nyet so far."},
      {7, "Are we playing\nthe same game?"},
      {0, "Are we playing\nthe same game?"},
      {8, "Are we playing\nthe same game?"},
      {-3, "Are we playing\nthe same game?"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    game.random.queued = {c.draw};
    game.random.ranges.clear();
    enter(2, false, 0);
    EXPECT_EQ(game.random.ranges, (std::vector<std::pair<int, int>>{{1, 7}}));
    const auto texts = phrases();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text(), c.text);
    EXPECT_EQ(texts[0]->font(), "arial");
    EXPECT_EQ(texts[0]->fontSize(), 60);
    EXPECT_EQ(texts[0]->wrapWidth(), 650);
    EXPECT_EQ(texts[0]->tint(), (platform::Color{1, 1, 0}));
    EXPECT_DOUBLE_EQ(texts[0]->x(), 400);
    EXPECT_DOUBLE_EQ(texts[0]->y(), 1423.0 / 4);
    leave();
  }
}

// It enters from the left, disabled, and reaches the centre after 1000 ms; touches during the
// slide have no effect.
TEST_F(ResultSceneTest, NextButtonSlidesInDisabled) {
  enter(3, true, 0);
  const auto button = next();
  // The left edge at -400 puts the centre at -400 + 210 = -190, wholly off the 800 wide screen.
  EXPECT_DOUBLE_EQ(button->left(), -400);
  EXPECT_DOUBLE_EQ(button->top(), 1423 - 300);
  EXPECT_DOUBLE_EQ(button->scaledSize().width, 420);
  EXPECT_DOUBLE_EQ(button->scaledSize().height, 130);
  EXPECT_FALSE(button->isEnabled());

  game.advance(500);
  // Half the time gives half the distance, 105, so the slide is linear.
  EXPECT_NEAR(button->x(), (-190 + 400) / 2.0, 1e-9);
  game.engine.touches.press(centreOf(*button));
  game.engine.touches.release(centreOf(*button));
  // Brings the slide to 999 ms, the last moment at which the button must still ignore a touch.
  game.advance(499);
  game.engine.touches.press(centreOf(*button));
  game.engine.touches.release(centreOf(*button));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_DOUBLE_EQ(button->xScale(), 1);
  EXPECT_EQ(std::count(game.audio.calls.begin(), game.audio.calls.end(), "play click.mp3"), 0);
  EXPECT_EQ(game.engine.scenes.current(), scenes::kResultScene);

  game.advance(1);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_DOUBLE_EQ(button->x(), 400);
  EXPECT_DOUBLE_EQ(button->top(), 1423 - 300);
}

// A cancelled touch leaves the button enabled and grown; the next press grows it again.
TEST_F(ResultSceneTest, CancelledTouchOnlyGrowsTheButton) {
  enter(3, true, 0);
  game.advance(1000);
  const auto button = next();
  game.trace.str("");
  game.engine.touches.press(centreOf(*button));
  // The point lies far outside the button, so the release counts as a cancelled touch.
  game.engine.touches.release({5, 5});
  EXPECT_TRUE(button->isEnabled());
  EXPECT_NEAR(button->xScale(), 1.2, 1e-12);
  EXPECT_NEAR(button->yScale(), 1.2, 1e-12);
  EXPECT_TRUE(game.traceEvents("scene.request").empty());

  game.engine.touches.press(centreOf(*button));
  // 1.2 * 1.2 = 1.44: the press scales the current size, and the cancelled touch did not put it
  // back to 1.
  EXPECT_NEAR(button->xScale(), 1.44, 1e-12);
  EXPECT_EQ(std::count(game.audio.calls.begin(), game.audio.calls.end(), "play click.mp3"), 2);
}

// One release makes one request: the next question with a fade, or at 50 the panels.
TEST_F(ResultSceneTest, ReleaseLeadsToTheNextQuestionOrTheFinalPanels) {
  struct Case {
    int level;
    Strings requests;
    bool panels;
  };
  const Case cases[] = {{1, {"ques2 fade 500"}, false},
                        {9, {"ques10 fade 500"}, false},
                        {49, {"ques50 fade 500"}, false},
                        {50, {}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // A new game per case, so that overlay panels or a running fade from one level cannot affect
    // the next.
    GameHarness fresh;
    ASSERT_EQ(fresh.start(scenes::registerScenes), 0);
    fresh.ctx().state.level = c.level;
    fresh.engine.scenes.request(scenes::kResultScene);
    // The button accepts touches once its 1000 ms slide is over.
    fresh.advance(1000);
    fresh.trace.str("");
    const auto button = fresh.engine.stage.findShown("answer1");
    ASSERT_NE(button, nullptr);
    const auto b = button->contentBounds();
    const platform::Point centre{b.x + b.width / 2, b.y + b.height / 2};
    fresh.engine.touches.press(centre);
    fresh.engine.touches.release(centre);
    // The second tap must add nothing, as the first release has already disabled the button.
    fresh.engine.touches.press(centre);
    fresh.engine.touches.release(centre);
    // Levels below 50 ask for level + 1, so 9 gives "ques10 fade 500"; level 50 makes no scene
    // request at all.
    EXPECT_EQ(fresh.traceEvents("scene.request"), c.requests);
    EXPECT_FALSE(std::static_pointer_cast<platform::ImageButton>(button)->isEnabled());
    EXPECT_EQ(fresh.engine.stage.findShown("result_group") != nullptr, c.panels);
    EXPECT_EQ(fresh.engine.stage.overlay().children().size(), c.panels ? 2u : 0u)
        << "the panels are built once";
  }
}

}  // namespace
