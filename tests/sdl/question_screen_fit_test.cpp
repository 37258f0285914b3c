// Every text of the bank, in the real faces, fits its place on the real question screen.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_description.h"
#include "content/text_room.h"
#include "platform/sdl/text/font_library.h"
#include "scenes/scene_names.h"
#include "scenes/scene_registry.h"
#include "support/game_fonts.h"
#include "support/game_harness.h"

namespace {

using platform::Rect;

class QuestionScreenFit : public test_support::WithGameFonts<::testing::TestWithParam<int>> {
 protected:
  std::shared_ptr<platform::DisplayObject> shown(const std::string& name) {
    return game->shownObject(name);  // throws when there is none
  }

  std::unique_ptr<test_support::GameHarness> game;
};

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// At the narrowest content area (800 wide), where the texts have the least room.
TEST_P(QuestionScreenFit, TextsFitTheirPlaces) {
  ASSERT_FALSE(fonts().fileFor("marker felt").empty()) << "the felt-tip face is not installed";
  const int n = GetParam();
  game = std::make_unique<test_support::GameHarness>(
      platform::DisplayConfig{800, 1423, 1, false, 30}, &fonts());
  ASSERT_EQ(game->start(scenes::registerScenes), 0) << game->errors.str();
  game->engine.scenes.request(scenes::questionScene(n));
  ASSERT_TRUE(game->tap("hint"));

  const double w = game->ctx().w;
  const Rect question = shown("question")->contentBounds();
  // The screen's margin stays clear at both edges.
  const double margin = content::kTextEdgeMargin;
  EXPECT_GE(question.x, margin);
  EXPECT_LE(question.x + question.width, w - margin);
  EXPECT_GE(question.y, 30) << "clear of the level label";
  const Rect firstAnswer = shown("answer1")->contentBounds();
  EXPECT_LT(question.y + question.height, firstAnswer.y);

  for (int k = 1; k <= 4; ++k) {
    const Rect text = shown("answer" + std::to_string(k) + "Text")->contentBounds();
    EXPECT_LE(text.width, content::kAnswerButtonWidth - 2 * content::kAnswerMargin)
        << "answer " << k;
  }

  const Rect hint = shown("myTextHints")->contentBounds();
  EXPECT_GE(hint.x, margin);
  EXPECT_LE(hint.x + hint.width, w - margin);
  EXPECT_FALSE(overlaps(hint, question)) << "the hint covers the question";
  EXPECT_LT(hint.y + hint.height, firstAnswer.y);
}

INSTANTIATE_TEST_SUITE_P(EveryQuestion, QuestionScreenFit, ::testing::Range(1, 51));

}  // namespace
