// What each screen of a real game tells a player who does not see it: the words shown, and
// what can be acted on, by name. Every action here is a tap at a target's centre, as the page
// makes it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/stage_summary.h"
#include "scenes/scene_names.h"
#include "scenes/scene_registry.h"
#include "support/game_harness.h"
#include "support/right_answers.h"

namespace {

using test_support::GameHarness;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

class ScreenDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(game.start(scenes::registerScenes), 0) << game.errors.str(); }

  platform::StageSummary summary() const { return platform::summarize(game.engine.stage); }
  Strings targets() const {
    Strings names;
    for (const auto& target : summary().targets) names.push_back(target.name);
    return names;
  }
  Strings texts() const { return summary().texts; }

  // A tap on the target of that name; false when none is offered.
  bool act(const std::string& name) {
    for (const auto& target : summary().targets) {
      if (target.name != name) continue;
      game.engine.touches.press(target.centre);
      game.engine.touches.release(target.centre);
      game.advance(0);
      return true;
    }
    return false;
  }
  std::string answerWords(int n, int k) { return game.ctx().question_t.answer(n, k); }
  Strings answersOf(int n) {
    Strings words;
    for (int k = 1; k <= 4; ++k) words.push_back(answerWords(n, k));
    return words;
  }

  GameHarness game;
};

TEST_F(ScreenDescriptionTest, TheTitleReadsItsPictureAndOffersItsPictureButtons) {
  EXPECT_THAT(texts(), ElementsAre("Tavin Trivia"));
  EXPECT_THAT(targets(), ElementsAre("Start", "Rate this game"));
}

// The answers stop being offered once a question is decided, though they still take touches.
TEST_F(ScreenDescriptionTest, AQuestionOffersItsAnswersByTheirWordsUntilItIsDecided) {
  ASSERT_TRUE(act("Start"));
  game.advance(200);
  Strings offered = answersOf(1);
  offered.push_back("Hint");
  EXPECT_THAT(targets(), ElementsAreArray(offered));
  EXPECT_THAT(texts(), Contains(game.ctx().question_t.question(1)));

  const int wrong = test_support::expectedRightAnswer(1) % 4 + 1;
  ASSERT_TRUE(act(answerWords(1, wrong)));
  EXPECT_THAT(texts(), Contains("WRONG!"));
  EXPECT_THAT(targets(), ElementsAre("Hint"));
  for (int k = 1; k <= 4; ++k) {
    EXPECT_TRUE(game.shownObject("answer" + std::to_string(k))->takesTouches()) << k;
  }

  ASSERT_TRUE(act("Hint"));
  EXPECT_THAT(targets(), IsEmpty());
  EXPECT_THAT(texts(), Contains(game.ctx().question_t.hint(1)));
}

// The next button is offered exactly while it is enabled: once its slide is over, until it
// is released.
TEST_F(ScreenDescriptionTest, TheResultScreenOffersNextOnlyOnceItHasSlidIn) {
  ASSERT_TRUE(act("Start"));
  game.advance(200);
  ASSERT_TRUE(act(answerWords(1, test_support::expectedRightAnswer(1))));
  ASSERT_EQ(game.engine.scenes.current(), scenes::kResultScene);
  EXPECT_THAT(texts(), Contains("1 /50 Correct"));
  EXPECT_THAT(targets(), IsEmpty());
  game.advance(999);
  EXPECT_THAT(targets(), IsEmpty());
  game.advance(1);
  EXPECT_THAT(targets(), ElementsAre("Next"));
  ASSERT_TRUE(act("Next"));
  EXPECT_THAT(targets(), IsEmpty());
  game.advance(500);
  EXPECT_EQ(game.engine.scenes.current(), scenes::questionScene(2));
}

// The final panel comes up over the last result screen, which showed the same score: it is a
// panel of its own, and so is the review panel after it.
TEST_F(ScreenDescriptionTest, TheFinalPanelsAreScreensOfTheirOwn) {
  game.engine.scenes.request(scenes::questionScene(50));
  game.advance(0);
  game.ctx().state.numberCorrect = 39;
  game.engine.scenes.request(scenes::kResultScene);
  game.advance(1000);
  const platform::StageSummary result = summary();
  EXPECT_THAT(result.texts, Contains("40 /50 Correct"));
  ASSERT_TRUE(act("Next"));

  const platform::StageSummary finalPanel = summary();
  EXPECT_FALSE(platform::samePanels(result, finalPanel));
  ASSERT_GE(finalPanel.texts.size(), 2u);
  EXPECT_EQ(finalPanel.texts[0], "Final Score");
  EXPECT_EQ(finalPanel.texts[1], "40 /50 Correct");
  EXPECT_THAT(finalPanel.targets, IsEmpty());
  game.advance(4000);
  EXPECT_THAT(targets(), ElementsAre("yes", "no"));
  EXPECT_TRUE(platform::samePanels(finalPanel, summary()));

  ASSERT_TRUE(act("yes"));
  const platform::StageSummary review = summary();
  EXPECT_FALSE(platform::samePanels(finalPanel, review));
  EXPECT_THAT(targets(), ElementsAre("Rate this game", "No"));

  ASSERT_TRUE(act("No"));
  game.advance(500);
  EXPECT_THAT(summary().panels, IsEmpty());
  EXPECT_THAT(targets(), ElementsAre("Start", "Rate this game"));
}

}  // namespace
