// The overlay layer holds panels built outside every scene: scene changes leave them alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "support/fixed_font_metrics.h"

namespace {

using platform::Fade;
using platform::Millis;
using platform::TouchEvent;
using platform::TouchPhase;
using ::testing::ElementsAre;

// A full-screen button that logs "tap NAME" on release.
class ButtonScene : public platform::Scene {
 public:
  ButtonScene(std::string name, std::vector<std::string>& log)
      : name_(std::move(name)), log_(log) {}
  void create(platform::Group& view) override {
    auto button = view.addImageButton("b.png", {800, 1200}, [this](const TouchEvent& e) {
      if (e.phase == TouchPhase::Ended) log_.push_back("tap " + name_);
    });
    button->setPosition(400, 600);
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class OverlayLayerTest : public ::testing::Test {
 protected:
  OverlayLayerTest() {
    for (const std::string name : {"A", "B"}) {
      engine.scenes.add(name, [this, name] { return std::make_unique<ButtonScene>(name, log); });
    }
    panel = engine.stage.overlay().addGroup();
    backing = panel->addRoundedRect({400, 400}, 25);
    backing->setPosition(400, 600);
    engine.scenes.request("A");
  }

  // What a scene change must not touch.
  void expectPanelUntouched() {
    ASSERT_EQ(panel->parent(), &engine.stage.overlay());
    EXPECT_TRUE(panel->isShown());
    EXPECT_DOUBLE_EQ(panel->visibility().alpha, 1);
    EXPECT_DOUBLE_EQ(backing->x(), 400);
    EXPECT_DOUBLE_EQ(backing->y(), 600);
  }

  void tap(platform::Point p) {
    engine.touches.press(p);
    engine.touches.release(p);
  }

  test_support::FixedFontMetrics metrics;
  platform::Engine engine{platform::DisplayConfig{}, metrics};
  std::vector<std::string> log;
  std::shared_ptr<platform::Group> panel;
  std::shared_ptr<platform::RoundedRect> backing;
};

TEST_F(OverlayLayerTest, LiesBetweenTheScenesAndThePlatformLayer) {
  const auto& layers = engine.stage.root().children();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0].get(), &engine.stage.scenes());
  EXPECT_EQ(layers[1].get(), &engine.stage.overlay());
  EXPECT_EQ(layers[2].get(), &engine.stage.platformLayer());
}

TEST_F(OverlayLayerTest, AFadeNeitherMovesNorFadesIt) {
  engine.scenes.request("B", Fade{Millis{500}});
  for (const int t : {100, 250, 400, 500}) {
    engine.scheduler.advanceTo(Millis{t});
    expectPanelUntouched();
  }
  EXPECT_EQ(engine.scenes.current(), "B");
}

TEST_F(OverlayLayerTest, RemovalsAndImmediateRequestsLeaveIt) {
  engine.scenes.request("B");
  engine.scenes.remove("A");
  engine.scenes.remove("B");
  engine.scenes.request("A");
  expectPanelUntouched();
}

// A backing without a handler lets touches through to the scene below; given one, it takes
// them, and a button on the panel gets its own touches before either.
TEST_F(OverlayLayerTest, TouchesFollowHandlersNotLayers) {
  tap({400, 600});
  backing->setTouchHandler([](const TouchEvent&) {});
  tap({400, 600});
  auto button = panel->addImageButton("yes.png", {100, 50}, [this](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended) log.push_back("tap panel");
  });
  button->setPosition(400, 600);
  tap({400, 600});
  EXPECT_THAT(log, ElementsAre("tap A", "tap panel"));
}

}  // namespace
