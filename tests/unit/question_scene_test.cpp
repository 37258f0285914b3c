/*
 * Drives the question screen through a game harness: scenes are registered, the clock is moved by
 * hand, and touches are sent to points on the stage. A probe takes the place of the result screen
 * and logs the time and outcome on entry, so the tests read off when and how a question ended. The
 * rows test builds the screen from made-up parameters, while other tests reach a question through
 * play(), which launches the game first. A wrong answer moves on after 1200 milliseconds and a
 * right one at once, and the timings here rest on that.
 */
#include "scenes/question_scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "scenes/scene_names.h"
#include "scenes/scene_registry.h"
#include "support/game_harness.h"
#include "support/right_answers.h"

namespace {

using platform::Millis;
using scenes::kResultScene;
using scenes::questionScene;
using test_support::GameHarness;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the result screen: logs when it is entered and with what outcome, and does
// nothing else, so the question screen's own behaviour is all that shows.
class ResultProbe : public platform::Scene {
 public:
  // Keeps references, so the harness and the log must outlive the probe; both belong to the
  // fixture that creates it.
  ResultProbe(GameHarness& game, std::vector<std::string>& log) : game_(game), log_(log) {}
  void enter(platform::Group&) override {
    log_.push_back("next@" + std::to_string(game_.engine.clock.now().count()) +
                   (game_.ctx().state.isCorrect ? " right" : " wrong"));
  }

 private:
  GameHarness& game_;
  std::vector<std::string>& log_;
};

class QuestionSceneTest : public ::testing::Test {
 protected:
  void launch() {
    ASSERT_EQ(game.start([this](app::AppContext& ctx) {
      const std::string first = scenes::registerScenes(ctx);
      // The probe is added after registerScenes, so that kResultScene leads to it and not to the
      // real screen. The callback returns the name that registerScenes gave.
      ctx.scenes().add(kResultScene,
                       [this] { return std::make_unique<ResultProbe>(game, results); });
      return first;
    }),
              0)
        << game.errors.str();
  }

  // Launches and goes straight to question n with the given stock of hints.
  void play(int n, int stock = 50) {
    launch();
    // Set before the scene is requested, because the screen shows the stock from its start. The
    // counts are then reset so that saves made during launch do not show in saveCount.
    game.ctx().state.Hints.setInMemory(stock);
    game.boxes.resetCounts();
    game.engine.scenes.request(questionScene(n));
  }

  std::shared_ptr<platform::DisplayObject> shown(const std::string& name) {
    return game.engine.stage.findShown(name);
  }
  // The object of that name in the current screen, shown or not.
  std::shared_ptr<platform::DisplayObject> inView(const std::string& name) {
    // "bg" sits directly in the scene's view, so its parent gives the view. It must be shown for
    // this to work, and the search below covers direct children, not deeper ones.
    const auto& view = static_cast<const platform::Group&>(*game.shownObject("bg")->parent());
    for (const auto& child : view.children()) {
      if (child->name() == name) return child;
    }
    return nullptr;
  }
  template <typename T>
  std::shared_ptr<T> shownAs(const std::string& name) {
    return game.shownObject<T>(name);
  }
  platform::Point centreOf(const std::string& name) {
    const platform::Rect b = game.shownObject(name)->contentBounds();
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  void press(const std::string& name) { game.engine.touches.press(centreOf(name)); }
  void release(const std::string& name) { game.engine.touches.release(centreOf(name)); }
  void tap(const std::string& name) { ASSERT_TRUE(game.tap(name)) << name; }
  static std::string rightAnswer(int n) {
    return "answer" + std::to_string(test_support::expectedRightAnswer(n));
  }
  static std::string wrongAnswer(int n) {
    // Steps to the next position and wraps round: right answer 2 gives 3, and 4 gives 4 % 4 + 1 =
    // 1, so the result differs from the right one.
    return "answer" + std::to_string(test_support::expectedRightAnswer(n) % 4 + 1);
  }

  GameHarness game;
  std::vector<std::string> results;
};

// Rows of a made-up table, one for each thing a row can ask of its screen; the Tavin table's
// own rows are checked in game_file_test.cpp.
struct Row {
  content::QuestionParams params;
  std::vector<std::string> removed;  // at creation and entry, "next" loaded before
  bool preloads;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << "question " << row.params.number;
}

// The row for question 7 has four different font sizes, so sizes given to the wrong answers show
// up. It is also the one that drops the result scene.
const Row kRows[] = {
    {{.number = 1,
      .rightAnswer = 2,
      .photo = "first.jpg",
      .dropsTitleAtEntry = false,
      .dropsResultAtEntry = false,
      .preloadsAdverts = true,
      .answerFontSizes = {50, 50, 50, 50}},
     {"start"},
     true},
    {{.number = 7,
      .rightAnswer = 4,
      .photo = "seventh.jpg",
      .dropsTitleAtEntry = false,
      .dropsResultAtEntry = true,
      .preloadsAdverts = false,
      .answerFontSizes = {31, 42, 33, 44}},
     {"start", "next"},
     false},
    {{.number = 50,
      .rightAnswer = 3,
      .photo = "last.jpg",
      .dropsTitleAtEntry = false,
      .dropsResultAtEntry = false,
      .preloadsAdverts = false,
      .answerFontSizes = {40, 50, 40, 50}},
     {"start"},
     false},
};

class QuestionRows : public QuestionSceneTest, public ::testing::WithParamInterface<Row> {};

// Each row as the screen shows it, on an 800 x 1423 content area. "next" is loaded first, so
// that its removal at entry shows in the trace.
TEST_P(QuestionRows, ShowTheirRow) {
  const Row& row = GetParam();
  const int n = row.params.number;
  // Not play(), since the made-up row has to be added under the question's name before that scene
  // is requested.
  launch();
  game.engine.scenes.add(questionScene(n), [this, &row] {
    return std::make_unique<scenes::QuestionScene>(game.ctx(), row.params);
  });
  game.engine.scenes.request(kResultScene);
  // Clears what launching and entering the result scene traced, so the removals below are those of
  // the question alone.
  game.trace.str("");
  game.engine.scenes.request(questionScene(n));

  EXPECT_EQ(game.engine.scenes.current(), "ques" + std::to_string(n));
  EXPECT_EQ(game.ctx().state.level, n);
  EXPECT_EQ(shownAs<platform::Text>("level")->text(), std::to_string(n) + "/50");
  EXPECT_EQ(shownAs<platform::Image>("d1")->file(), row.params.photo);
  EXPECT_DOUBLE_EQ(game.shownObject("d1")->alpha(), 0.4);
  EXPECT_EQ(game.traceEvents("scene.remove"), row.removed);
  if (row.preloads) {
    EXPECT_THAT(
        game.traceEvents("ad.load"),
        ElementsAre("video2 video", "interstitial2 interstitial " + game.ctx().networkTwoPlacement,
                    "interstitial1 interstitial"));
  } else {
    EXPECT_THAT(game.traceEvents("ad.load"), IsEmpty());
  }
  // Each button's top is 150 below the one before, and its text is expected at the button's own
  // position.
  const double tops[] = {673, 823, 973, 1123};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("answer " + std::to_string(k));
    const auto text = shownAs<platform::Text>("answer" + std::to_string(k) + "Text");
    EXPECT_EQ(text->fontSize(), row.params.answerFontSizes[k - 1]);
    EXPECT_EQ(text->text(), game.ctx().question_t.answer(n, k));
    const auto button = shown("answer" + std::to_string(k));
    ASSERT_TRUE(button);
    EXPECT_DOUBLE_EQ(button->top(), tops[k - 1]);
    EXPECT_DOUBLE_EQ(text->x(), button->x());
    EXPECT_DOUBLE_EQ(text->y(), button->y());
  }
  // Scored by the row's own right answer.
  results.clear();
  tap("answer" + std::to_string(row.params.rightAnswer));
  EXPECT_THAT(results,
              ElementsAre("next@" + std::to_string(game.engine.clock.now().count()) + " right"));
}

INSTANTIATE_TEST_SUITE_P(Rows, QuestionRows, ::testing::ValuesIn(kRows));

// The title loads afresh, and so resets the game, when the game ends.
TEST_F(QuestionSceneTest, TheTitleIsUnloadedOnceAQuestionStarts) {
  play(1);
  EXPECT_FALSE(game.engine.scenes.isLoaded(scenes::kTitleScene));
}

// The first release decides the question; whatever follows changes nothing.
TEST_F(QuestionSceneTest, AWrongReleaseDecidesEvenIfARightOneFollows) {
  play(4);
  tap(wrongAnswer(4));
  const auto shade = shown("shade");
  ASSERT_TRUE(shade);
  EXPECT_DOUBLE_EQ(shade->alpha(), 0.7);
  EXPECT_EQ(shownAs<platform::Text>("wrongText")->text(), "WRONG!");
  EXPECT_FALSE(game.ctx().state.isCorrect);
  game.advance(400);
  tap(wrongAnswer(4));
  game.advance(400);
  tap(rightAnswer(4));
  // 400 + 400 + 399 = 1199, one short of the delay set by the first release. Had the second wrong
  // release restarted it, the entry would come at 1600; had the right one counted, at 800.
  game.advance(399);
  EXPECT_THAT(results, IsEmpty());
  EXPECT_FALSE(game.ctx().state.isCorrect);
  game.advance(1);
  game.advance(5000);
  EXPECT_THAT(results, ElementsAre("next@1200 wrong"));
  const auto texts = game.traceEvents("text");
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& t) { return t.starts_with("wrongText "); }),
            1)
      << "one WRONG! only";
}

TEST_F(QuestionSceneTest, ARightReleaseGoesOnAtOnceAndASecondReleaseChangesNothing) {
  play(1);
  press(rightAnswer(1));
  EXPECT_EQ(game.shownObject(rightAnswer(1))->tint(), (platform::Color{0, 1, 0}));
  // centreOf needs the button shown, so the point is taken before the release ends the question.
  const platform::Point wrong = centreOf(wrongAnswer(1));
  release(rightAnswer(1));
  game.engine.touches.press(wrong);  // the same frame: the scene has not changed yet
  game.engine.touches.release(wrong);
  // Longer than the 1200 delay, so a second entry caused by the wrong touch would be logged.
  game.advance(3000);
  EXPECT_THAT(results, ElementsAre("next@0 right"));
  EXPECT_TRUE(game.ctx().state.isCorrect);
  EXPECT_EQ(game.audio.calls, std::vector<std::string>(1, "play click.mp3"));
}

// The press tints and clicks, but only the release on the button decides.
TEST_F(QuestionSceneTest, APressTintsForTheRestOfTheQuestionWithoutDeciding) {
  play(2);
  press(wrongAnswer(2));
  EXPECT_EQ(game.shownObject(wrongAnswer(2))->tint(), (platform::Color{1, 0, 0}));
  game.engine.touches.release({5, 5});  // dragged off: cancelled
  game.advance(3000);
  EXPECT_THAT(results, IsEmpty());
  EXPECT_FALSE(shown("shade"));
  EXPECT_EQ(game.shownObject(wrongAnswer(2))->tint(), (platform::Color{1, 0, 0}));
}

TEST_F(QuestionSceneTest, AHintAfterAWrongAnswerClearsTheOverlayButNotTheOutcome) {
  play(7);
  tap(wrongAnswer(7));
  game.advance(300);
  press("hint");
  EXPECT_FALSE(shown("shade"));
  EXPECT_FALSE(shown("wrongText"));
  EXPECT_EQ(shownAs<platform::Text>("myTextHints")->text(), game.ctx().question_t.hint(7));
  game.engine.touches.release({5, 5});
  // 300 + 899 = 1199: clearing the overlay must neither stop nor restart the delay that began with
  // the wrong answer.
  game.advance(899);
  EXPECT_THAT(results, IsEmpty());
  game.advance(1);
  EXPECT_THAT(results, ElementsAre("next@1200 wrong"));
}

// A wrong answer after a hint covers the hint text like the rest of the screen.
TEST_F(QuestionSceneTest, AWrongAnswerAfterAHintCoversIt) {
  play(9);
  tap("hint");
  tap(wrongAnswer(9));
  // The test takes later children as drawn in front, so being covered means having a lower index.
  const auto& view = static_cast<const platform::Group&>(*game.shownObject("bg")->parent());
  std::vector<std::string> order;
  for (const auto& child : view.children()) order.push_back(child->name());
  const auto at = [&](const std::string& name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  EXPECT_LT(at("myTextHints"), at("shade"));
  EXPECT_LT(at("shade"), at("wrongText"));
}

// The delayed request belongs to its question: gone with the scene, it asks for nothing.
TEST_F(QuestionSceneTest, TheDelayedRequestIsDroppedWithItsQuestion) {
  play(6);
  tap(wrongAnswer(6));
  game.engine.scenes.request(questionScene(7));
  // The scene is removed before its delay is up; the clock then runs past 1200 to show that the
  // request went with it.
  game.engine.scenes.remove(questionScene(6));
  game.advance(2000);
  EXPECT_THAT(results, IsEmpty());
  EXPECT_EQ(game.engine.scenes.current(), "ques7");
}

struct HintCase {
  const char* description;
  int stockAtEntry;
  bool offered;
  int stockAfterTap;
};

void PrintTo(const HintCase& c, std::ostream* out) {
  *out << c.description;
}

class HintStates : public QuestionSceneTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintStates, SpendOneHintPerQuestionFromTheStock) {
  const HintCase& c = GetParam();
  play(5, c.stockAtEntry);
  // Uses inView because with no hints left the count exists but is not shown.
  const auto count = std::dynamic_pointer_cast<platform::Text>(inView("hintNumberText"));
  ASSERT_TRUE(count);
  EXPECT_EQ(count->text(), std::to_string(c.stockAtEntry));
  EXPECT_EQ(count->isShown(), c.offered);
  EXPECT_EQ(static_cast<bool>(shown("hint")), c.offered);
  EXPECT_DOUBLE_EQ(count->tint().g, 1);

  // Where the button is, shown or not.
  const double w = game.ctx().w, h = game.ctx().h;
  // Worked out from the layout, as centreOf needs a shown button and there is none at stock 0. On
  // an 800 x 1423 area the point is (375, 1303).
  const platform::Point where{w / 2 - 75 + 50, h - 170 + 50};
  game.engine.touches.press(where);
  game.engine.touches.release(where);
  game.engine.touches.press(where);  // a second press finds no button
  game.engine.touches.release(where);

  // If the second press spent a hint as well, a stock of 3 would end at 1, not 2.
  EXPECT_EQ(game.ctx().state.Hints.value(), c.stockAfterTap);
  EXPECT_EQ(count->text(), std::to_string(c.stockAfterTap));
  EXPECT_EQ(count->isShown(), c.offered) << "the count stays, also at 0";
  EXPECT_FALSE(shown("hint"));
  if (c.offered) {
    EXPECT_EQ(game.boxes.saved("hints")["hints"], c.stockAfterTap);
    EXPECT_EQ(game.boxes.saveCount("hints"), 1);
    EXPECT_TRUE(shown("myTextHints"));
  } else {
    EXPECT_FALSE(shown("myTextHints"));
    EXPECT_EQ(game.boxes.saveCount("hints"), 0);
  }
}

// A stock of 1 is the edge: the tap brings it to 0, yet the count remains shown, unlike on entry
// with 0.
INSTANTIATE_TEST_SUITE_P(Stocks, HintStates,
                         ::testing::Values(HintCase{"ThreeLeft", 3, true, 2},
                                           HintCase{"OneLeft", 1, true, 0},
                                           HintCase{"NoneLeft", 0, false, 0}));

TEST(QuestionSceneName, IsQuesAndTheNumberOfAQuestionOfTheGame) {
  EXPECT_EQ(questionScene(1), "ques1");
  EXPECT_EQ(questionScene(19), "ques19");
  EXPECT_EQ(questionScene(50), "ques50");
  // 0 and 51 lie just outside the game's range of 1 to 50.
  for (const int n : {0, 51, -3}) EXPECT_THROW(questionScene(n), std::out_of_range) << n;
}

}  // namespace
