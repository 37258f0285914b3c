#include "scenes/start_scene.h"

#include <gtest/gtest.h>

#include "scenes/scene_registry.h"
#include "support/game_harness.h"

namespace {

using test_support::GameHarness;

class StartSceneTest : public ::testing::Test {
 protected:
  void launch() { ASSERT_EQ(game.start(scenes::registerScenes), 0) << game.errors.str(); }

  GameHarness game;
};

// A page takes the start-up a part a task: no status until the title is asked for, and each
// part does its own share of the start-up's order (the sounds are loaded before the request).
TEST_F(StartSceneTest, StartInPartsKeepsTheStartUpsOrder) {
  struct Part {
    std::size_t bankLoads, boxLoads, soundLoads, requests;
  };
  // The fourth call, after the status, does nothing again.
  const Part parts[] = {{1, 0, 0, 0}, {1, 3, 0, 0}, {1, 3, 2, 1}, {1, 3, 2, 1}};
  game.prepare(scenes::registerScenes);
  for (std::size_t n = 0; n < std::size(parts); ++n) {
    const std::optional<int> status = game.startPart();
    EXPECT_EQ(status, n >= 2 ? std::optional(0) : std::nullopt) << "call " << n + 1;
    EXPECT_EQ(game.traceEvents("bank.load").size(), parts[n].bankLoads) << "call " << n + 1;
    EXPECT_EQ(game.traceEvents("box.load").size(), parts[n].boxLoads) << "call " << n + 1;
    EXPECT_EQ(game.traceEvents("sound.load").size(), parts[n].soundLoads) << "call " << n + 1;
    EXPECT_EQ(game.traceEvents("scene.request").size(), parts[n].requests) << "call " << n + 1;
  }
}

// A bad settings file refuses in the first part, and a call after the refusal gives it again
// without reading a box (there is no context to read them into).
TEST_F(StartSceneTest, StartInPartsStaysRefused) {
  game.prepare(scenes::registerScenes);
  game.options.settings = std::string(TAVIN_ASSET_DIR) + "/no-such-settings.json";
  EXPECT_EQ(game.startPart(), std::optional(2));
  EXPECT_NE(game.errors.str().find("no-such-settings.json"), std::string::npos)
      << game.errors.str();
  EXPECT_EQ(game.startPart(), std::optional(2));
  EXPECT_TRUE(game.traceEvents("box.load").empty());
  EXPECT_EQ(game.application->context(), nullptr);
}

// The stored hint count reaches only the console: every game starts with 50 in memory.
TEST_F(StartSceneTest, LoadResetsTheGameButNotTheStoredHints) {
  platform::Box hints("hints");
  hints.set("hints", 12);
  game.boxes.save(hints);
  game.boxes.resetCounts();
  launch();

  const app::GameState& state = game.ctx().state;
  EXPECT_EQ(state.Hints.value(), 50);
  EXPECT_EQ(state.numberCorrect, 0);
  EXPECT_TRUE(state.isCorrect);
  EXPECT_EQ(game.boxes.load("hints")->get("hints"), 12);
  EXPECT_EQ(game.boxes.saveCount("hints"), 0);
}

TEST_F(StartSceneTest, ReturningToTheTitleStartsANewCount) {
  launch();
  game.ctx().state.numberCorrect = 37;
  game.ctx().state.isCorrect = false;
  game.ctx().state.level = 50;
  game.ctx().state.Hints.setInMemory(3);
  game.engine.scenes.remove("start");
  game.engine.scenes.request("start", platform::Fade{platform::Millis(500)});
  game.advance(500);

  const app::GameState& state = game.ctx().state;
  EXPECT_EQ(state.numberCorrect, 0);
  EXPECT_TRUE(state.isCorrect);
  EXPECT_EQ(state.Hints.value(), 50);
  EXPECT_EQ(state.level, 50) << "the level stays until the first question sets it";
}

TEST_F(StartSceneTest, ObjectsAreStackedBackToFront) {
  launch();
  const auto& layer = game.engine.stage.scenes().children();
  ASSERT_EQ(layer.size(), 1u);
  const auto& view = static_cast<const platform::Group&>(*layer.front());
  std::vector<std::string> names;
  for (const auto& child : view.children()) names.push_back(child->name());
  EXPECT_EQ(names, (std::vector<std::string>{"bg", "bgTitle", "d1", "start", "reviewButton"}));

  const auto title = game.engine.stage.findShown("bgTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_DOUBLE_EQ(title->y(), 1423.0 / 2 + 100);
  EXPECT_DOUBLE_EQ(game.shownObject("d1")->alpha(), 0.2);
  const auto start = game.engine.stage.findShown("start");
  const auto review = game.engine.stage.findShown("reviewButton");
  ASSERT_NE(start, nullptr);
  ASSERT_NE(review, nullptr);
  EXPECT_LT(start->y(), review->y()) << "the start button stands above the review button";
  EXPECT_LE(review->contentBounds().y + review->contentBounds().height, 1423);
}

// Each press plays the click and grows the button by 1.2 from its current size; a touch
// dragged off is cancelled and requests nothing.
TEST_F(StartSceneTest, PressesGrowTheStartButtonCumulatively) {
  launch();
  const auto start = game.engine.stage.findShown("start");
  ASSERT_NE(start, nullptr);
  const double expected[] = {1.2, 1.44, 1.728};
  for (double scale : expected) {
    const auto b = start->contentBounds();
    game.engine.touches.press({b.x + b.width / 2, b.y + b.height / 2});
    game.engine.touches.release({5, 5});
    EXPECT_NEAR(start->xScale(), scale, 1e-12);
    EXPECT_NEAR(start->yScale(), scale, 1e-12);
  }
  EXPECT_EQ(game.audio.calls, std::vector<std::string>(3, "play click.mp3"));
  EXPECT_TRUE(game.traceEvents("scene.request").size() == 1) << "only the title was requested";
}

TEST_F(StartSceneTest, ReleaseFadesToTheFirstQuestion) {
  launch();
  ASSERT_TRUE(game.tap("start"));
  EXPECT_EQ(game.traceEvents("scene.request"),
            (std::vector<std::string>{"start", "ques1 fade 200"}));
  game.advance(199);
  EXPECT_EQ(game.traceEvents("scene.enter"), (std::vector<std::string>{"start"}));
  game.advance(1);
  EXPECT_EQ(game.traceEvents("scene.enter"), (std::vector<std::string>{"start", "ques1"}));
  EXPECT_EQ(game.engine.scenes.current(), "ques1");
}

TEST_F(StartSceneTest, ReviewButtonOpensTheStorePageOncePerTouchAndChangesNothing) {
  game.system.name = "iPhone OS";
  game.system.version = "7.0.4";
  launch();
  const auto before = game.ctx().state;
  ASSERT_TRUE(game.tap("reviewButton"));
  ASSERT_EQ(game.system.urls.size(), 1u);
  EXPECT_EQ(game.system.urls[0], game.ctx().storeLinks.iosApp);
  EXPECT_TRUE(game.audio.calls.empty()) << "the review button plays no sound";
  EXPECT_EQ(game.engine.scenes.current(), "start");
  EXPECT_EQ(game.ctx().state.numberCorrect, before.numberCorrect);
  EXPECT_EQ(game.ctx().state.Hints.value(), before.Hints.value());

  ASSERT_TRUE(game.tap("reviewButton"));
  EXPECT_EQ(game.system.urls.size(), 2u) << "the button works again";
}

}  // namespace

namespace {

// Drawn 350 x 70, the title's review button takes touches 98 units tall, a finger's height,
// and its area stays clear of the start button's, on the base content area and a tall one.
TEST(StartSceneTouchTest, ReviewButtonTakesTouchesAFingerTall) {
  for (const int h : {1200, 1423}) {
    SCOPED_TRACE(h);
    GameHarness game({800, h, 1, false, 30});
    ASSERT_EQ(game.start(scenes::registerScenes), 0) << game.errors.str();
    const auto review = game.shownObject("reviewButton");
    EXPECT_EQ(review->contentBounds().width, 350);
    EXPECT_EQ(review->contentBounds().height, 70);
    const auto area = review->touchBounds();
    EXPECT_EQ(area.height, 98);
    for (const double y : {area.y + 0.5, area.y + area.height - 0.5}) {
      game.engine.touches.press({400, y});
      game.engine.touches.release({400, y});
    }
    EXPECT_EQ(game.system.urls.size(), 2u) << "a touch at either edge of the area opens the page";
    const auto start = game.shownObject("start")->touchBounds();
    EXPECT_LT(start.y + start.height, area.y);
  }
}

}  // namespace
