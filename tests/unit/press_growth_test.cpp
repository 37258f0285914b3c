#include "scenes/press_growth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scenes/scene_names.h"
#include "scenes/scene_registry.h"
#include "support/game_harness.h"

namespace {

using test_support::GameHarness;
using Strings = std::vector<std::string>;

struct GrowingButton {
  const char* button;
  // Brings the harness to the screen with the button ready to take touches.
  void (*reach)(GameHarness& game);
  Strings requests;  // after the final tap
};

void PrintTo(const GrowingButton& c, std::ostream* out) {
  *out << c.button;
}

class PressGrowthTest : public ::testing::TestWithParam<GrowingButton> {};

// Thousands of presses, each cancelled by the system: the button grows by 1.2 a press until it
// is far past the screen, stays finite and still takes a tap anywhere on the screen.
TEST_P(PressGrowthTest, GrowthStopsAtTheCapAndTheButtonStaysTappable) {
  const GrowingButton& c = GetParam();
  GameHarness game;
  ASSERT_EQ(game.start(scenes::registerScenes), 0) << game.errors.str();
  c.reach(game);
  const auto button = game.engine.stage.findShown(c.button);
  ASSERT_NE(button, nullptr);
  const double w = game.ctx().w;
  for (int i = 0; i < 5000; ++i) {
    const double before = button->xScale();
    const auto b = button->contentBounds();
    game.engine.touches.press({b.x + b.width / 2, b.y + b.height / 2});
    game.engine.touches.cancel();
    const double after = button->xScale();
    ASSERT_TRUE(std::isfinite(after)) << "press " << i;
    if (before * scenes::kPressGrowth <= scenes::kMaxPressScale) {
      ASSERT_DOUBLE_EQ(after, before * scenes::kPressGrowth) << "press " << i;
    } else {
      ASSERT_EQ(after, before) << "press " << i;
    }
    ASSERT_EQ(button->yScale(), after);
  }
  EXPECT_GT(button->contentBounds().width, 1000 * w) << "the cap lies far past the screen";

  game.trace.str("");
  game.engine.touches.press({5, 5});
  game.engine.touches.release({5, 5});
  const std::string name = c.button;
  EXPECT_EQ(game.traceEvents("touch"), (Strings{"began 5 5 -> " + name, "ended 5 5 -> " + name}));
  EXPECT_EQ(game.traceEvents("scene.request"), c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    TitleAndResult, PressGrowthTest,
    ::testing::Values(GrowingButton{"start", [](GameHarness&) {}, {"ques1 fade 200"}},
                      GrowingButton{"answer1",
                                    [](GameHarness& game) {
                                      game.ctx().state.level = 1;
                                      game.engine.scenes.request(scenes::kResultScene);
                                      game.advance(1000);  // the slide
                                    },
                                    {"ques2 fade 500"}}));

}  // namespace
