#include "platform/scene/scene_timers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "support/fixed_font_metrics.h"

namespace {

using platform::Millis;
using platform::TweenTo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts a timer and a tween at entry whose callbacks read the scene's own members, as the
// game's screens do; `log` outlives the scene, the members do not.
class ProbeScene : public platform::Scene {
 public:
  ProbeScene(std::vector<std::string>& log, std::shared_ptr<platform::DisplayObject> elsewhere)
      : log_(log), elsewhere_(std::move(elsewhere)) {}

  void enter(platform::Group& view) override {
    auto shape = view.addRoundedRect({10, 10}, 2);
    timers().after(Millis{100}, [this] { log_.push_back("timer " + name_); });
    timers().tween(shape, TweenTo{.x = 50.0}, Millis{100},
                   [this] { log_.push_back("tween " + name_); });
    // An object outside the scene's view is not removed with it; its tween still goes.
    if (elsewhere_) timers().tween(elsewhere_, TweenTo{.x = 50.0}, Millis{100});
  }

 private:
  std::vector<std::string>& log_;
  std::shared_ptr<platform::DisplayObject> elsewhere_;
  // Read through `this`: a callback run after the removal reads freed memory.
  std::string name_ = "probe";
};

class SceneTimersTest : public ::testing::Test {
 protected:
  void addProbe(std::shared_ptr<platform::DisplayObject> elsewhere = nullptr) {
    engine.scenes.add("probe",
                      [this, elsewhere] { return std::make_unique<ProbeScene>(log, elsewhere); });
    engine.scenes.add("other", [] { return std::make_unique<platform::Scene>(); });
  }

  test_support::FixedFontMetrics metrics;
  platform::Engine engine{platform::DisplayConfig{}, metrics};
  std::vector<std::string> log;
};

TEST_F(SceneTimersTest, FireWhileTheSceneLives) {
  addProbe();
  engine.scenes.request("probe");
  engine.scheduler.advanceTo(Millis{100});
  EXPECT_THAT(log, ElementsAre("timer probe", "tween probe"));
}

// The removed scene's timer and tween would otherwise call into freed memory.
TEST_F(SceneTimersTest, DropEverythingPendingWhenTheSceneIsRemoved) {
  auto panel = engine.stage.overlay().addRoundedRect({10, 10}, 2);
  addProbe(panel);
  engine.scenes.request("probe");
  engine.scheduler.advanceTo(Millis{50});
  const double halfway = panel->x();
  EXPECT_DOUBLE_EQ(halfway, 25);

  engine.scenes.request("other");
  engine.scenes.remove("probe");
  engine.scheduler.advanceTo(Millis{500});
  EXPECT_THAT(log, IsEmpty());
  EXPECT_FALSE(engine.scheduler.hasTweens());
  EXPECT_DOUBLE_EQ(panel->x(), halfway) << "the tween stopped with its scene";
}

TEST(SceneTimersOutsideAManager, RefuseToStart) {
  class Loose : public platform::Scene {
   public:
    void start() {
      timers().after(Millis{1}, [] {});
    }
  } scene;
  EXPECT_THROW(scene.start(), std::logic_error);
}

}  // namespace
