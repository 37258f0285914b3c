#include "scenes/press_growth.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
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
  // Its drawn width after 1, 2, 3 and 50 presses; from the 51st on it grows no more.
  std::array<double, 4> widths;
};

void PrintTo(const GrowingButton& c, std::ostream* out) {
  *out << c.button;
}

class PressGrowthTest : public ::testing::TestWithParam<GrowingButton> {};

// Thousands of presses, each cancelled by the system: the button grows by a fifth a press
// until it is millions of units wide, then stays so, finite, and still takes a tap anywhere on
// the screen.
TEST_P(PressGrowthTest, GrowthStopsAtTheCapAndTheButtonStaysTappable) {
  const GrowingButton& c = GetParam();
  GameHarness game;
  ASSERT_EQ(game.start(scenes::registerScenes), 0) << game.errors.str();
  c.reach(game);
  const auto button = game.engine.stage.findShown(c.button);
  ASSERT_NE(button, nullptr);
  const std::map<int, double> expected = {{1, c.widths[0]},  {2, c.widths[1]},
                                          {3, c.widths[2]},  {50, c.widths[3]},
                                          {51, c.widths[3]}, {5000, c.widths[3]}};
  for (int presses = 1; presses <= 5000; ++presses) {
    const auto b = button->contentBounds();
    game.engine.touches.press({b.x + b.width / 2, b.y + b.height / 2});
    game.engine.touches.cancel();
    ASSERT_TRUE(std::isfinite(button->xScale())) << "press " << presses;
    ASSERT_EQ(button->yScale(), button->xScale()) << "press " << presses;
    if (const auto it = expected.find(presses); it != expected.end()) {
      EXPECT_NEAR(button->contentBounds().width, it->second, it->second * 1e-9)
          << "after " << presses << " presses";
    }
  }

  game.trace.str("");
  game.engine.touches.press({5, 5});
  game.engine.touches.release({5, 5});
  const std::string name = c.button;
  EXPECT_EQ(game.traceEvents("touch"), (Strings{"began 5 5 -> " + name, "ended 5 5 -> " + name}));
  EXPECT_EQ(game.traceEvents("scene.request"), c.requests);
}

INSTANTIATE_TEST_SUITE_P(TitleAndResult, PressGrowthTest,
                         ::testing::Values(GrowingButton{"start",
                                                         [](GameHarness&) {},
                                                         {"ques1 fade 200"},
                                                         {480, 576, 691.2, 3640175.26000085}},
                                           GrowingButton{"answer1",
                                                         [](GameHarness& game) {
                                                           game.ctx().state.level = 1;
                                                           game.engine.scenes.request(
                                                               scenes::kResultScene);
                                                           game.advance(1000);  // the slide
                                                         },
                                                         {"ques2 fade 500"},
                                                         {504, 604.8, 725.76, 3822184.0230009}}));

}  // namespace
