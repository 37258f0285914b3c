// The result screen's phrases and the final panels, in the real faces, fit their places.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_description.h"
#include "platform/display/display_nodes.h"
#include "platform/display/text_layout.h"
#include "platform/sdl/text/font_library.h"
#include "scenes/result_phrases.h"
#include "scenes/scene_names.h"
#include "scenes/scene_registry.h"
#include "support/game_fonts.h"
#include "support/game_harness.h"

namespace {

using platform::Rect;

class ResultScreenFit : public test_support::WithGameFonts<::testing::Test> {
 protected:
  void SetUp() override {
    for (const char* face : {"marker felt", "chalkduster", "arial"})
      ASSERT_FALSE(fonts().fileFor(face).empty()) << "no installed face for " << face;
  }

  // The final panels after a game of `numberCorrect` right answers, their buttons shown, on a
  // content area `height` units high.
  void finish(int numberCorrect, int height = 1423) {
    game = std::make_unique<test_support::GameHarness>(
        platform::DisplayConfig{800, height, 1, false, 30}, &fonts());
    ASSERT_EQ(game->start(scenes::registerScenes), 0) << game->errors.str();
    game->engine.scenes.request(scenes::questionScene(50));
    game->ctx().state.isCorrect = false;
    game->ctx().state.numberCorrect = numberCorrect;
    game->engine.scenes.request(scenes::kResultScene);
    game->advance(1000);
    ASSERT_TRUE(game->tap("answer1"));
    game->advance(4000);
  }

  std::unique_ptr<test_support::GameHarness> game;
};

// Inside the result panel, which leaves 50 units at either side.
TEST_F(ResultScreenFit, EveryPraiseFitsOnOneLine) {
  for (int row = 1; row <= scenes::kPraiseRows; ++row) {
    const scenes::Praise& p = scenes::praiseRow(row);
    EXPECT_LE(fonts().lineWidth("chalkduster", p.size, p.text), 700) << p.text;
  }
}

// No word is wider than the 650-unit box, and the longest stays clear of the score line.
TEST_F(ResultScreenFit, EveryConsolationWrapsInsideItsBox) {
  const double h = 1423;
  for (std::string_view phrase : scenes::consolationTable()) {
    const auto layout = platform::layOutText(fonts(), "arial", 60, phrase, 650);
    EXPECT_LE(layout.size.width, 650) << phrase;
    const double bottom = h / 4 + layout.size.height / 2;
    EXPECT_LT(bottom, h / 2 - 75 - fonts().lineHeight("arial", 65) / 2) << phrase;
  }
}

// Every item of a panel lies inside its backing, in order from the top, and no two overlap.
void expectStacked(const platform::Group& group) {
  const Rect backing = group.children().front()->contentBounds();
  double previousBottom = backing.y;
  for (std::size_t i = 1; i < group.children().size(); ++i) {
    const auto& item = *group.children()[i];
    const Rect b = item.contentBounds();
    EXPECT_GE(b.x, backing.x) << item.name();
    EXPECT_LE(b.x + b.width, backing.x + backing.width) << item.name();
    if (item.name().ends_with("Text") && item.name() != "myText") continue;  // on its button
    EXPECT_GE(b.y, previousBottom) << group.name() << " item " << i << " " << item.name();
    previousBottom = b.y + b.height;
  }
  EXPECT_LE(previousBottom, backing.y + backing.height) << group.name();
}

// At 9:16 and on the shortest content area (2:3 and wider), where the full score's message
// runs longest for the room.
TEST_F(ResultScreenFit, PanelItemsStackInsideTheirBackings) {
  for (const auto& [count, height] : {std::pair{50, 1423},
                                      {45, 1423},
                                      {35, 1423},
                                      {0, 1423},
                                      {50, 1200},
                                      {45, 1200},
                                      {0, 1200}}) {
    SCOPED_TRACE(std::to_string(count) + " right, " + std::to_string(height) + " high");
    finish(count, height);
    const auto& overlay = game->engine.stage.overlay().children();
    ASSERT_EQ(overlay.size(), 2u);
    expectStacked(static_cast<const platform::Group&>(*overlay.front()));
    ASSERT_TRUE(game->tap("no"));
    ASSERT_EQ(overlay.size(), 1u);
    expectStacked(static_cast<const platform::Group&>(*overlay.front()));
  }
}

}  // namespace
