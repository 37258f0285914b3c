#include "platform/sdl/script/virtual_clock_host.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "support/fixed_font_metrics.h"

namespace {

using platform::Millis;
using platform::Point;
using platform::sdl::InputKind;

class VirtualClockHostTest : public testing::Test {
 protected:
  // Records the clock at every frame step, every draw and every device reset; the window's
  // events at step k come from `events[k]` (counting from 1), and a quit after quitAfterSteps.
  platform::sdl::VirtualClockHost host(int fps = 30, int quitAfterSteps = -1, bool shown = true) {
    platform::sdl::VirtualClockHost::Hooks hooks;
    hooks.pump = [this, quitAfterSteps] {
      steps.push_back(engine.clock.now().count());
      std::vector<InputKind> kinds = events[static_cast<int>(steps.size())];
      if (static_cast<int>(steps.size()) == quitAfterSteps) kinds.push_back(InputKind::Quit);
      return kinds;
    };
    hooks.deviceReset = [this] { resets.push_back(engine.clock.now().count()); };
    if (shown) hooks.draw = [this] { draws.push_back(engine.clock.now().count()); };
    hooks.screenshot = [this](const std::string& file) {
      shots.push_back(file);
      return file != "refused.png";
    };
    return platform::sdl::VirtualClockHost(engine, fps, std::move(hooks));
  }

  // A timer due every millisecond up to `until`: each frame has something due, so every one is
  // stepped (waits with nothing due are skipped over).
  void keepBusy(Millis until) {
    for (long long t = 1; t <= until.count(); ++t) engine.scheduler.after(Millis{t}, [] {});
  }

  void moveSomething() {
    if (!moved_) moved_ = engine.stage.scenes().addRoundedRect(platform::Size{10, 10}, 2);
    moved_->setX(moved_->x() + 1);
  }

  test_support::FixedFontMetrics metrics;
  platform::Engine engine{platform::DisplayConfig{}, metrics};
  std::map<int, std::vector<InputKind>> events;
  std::vector<long long> steps, draws, resets;
  std::vector<std::string> shots;

 private:
  std::shared_ptr<platform::RoundedRect> moved_;
};

TEST_F(VirtualClockHostTest, ThirtyFramesMakeExactlyOneSecond) {
  keepBusy(Millis{1000});
  auto h = host();
  h.advance(Millis{1000});
  ASSERT_EQ(steps.size(), 30u);
  for (std::size_t k = 1; k <= steps.size(); ++k) {
    EXPECT_EQ(steps[k - 1], std::lround(k * 1000.0 / 30)) << "frame " << k;
  }
  EXPECT_EQ(engine.clock.now(), Millis{1000});
}

// The window loop's rule: a frame is drawn when the stage changed or the window spoilt the
// one shown; a device reset also has the textures made again.
TEST_F(VirtualClockHostTest, DrawsWhenTheStageChangedOrTheWindowLostItsFrame) {
  keepBusy(Millis{200});
  events[3] = {InputKind::DeviceReset};
  events[5] = {InputKind::Redraw};
  events[6] = {InputKind::Press, InputKind::Pause, InputKind::None};
  auto h = host();
  h.advance(Millis{100});  // 33: the first frame; 67: nothing changed; 100: textures lost
  engine.scheduler.after(Millis{1}, [this] { moveSomething(); });
  h.advance(Millis{100});  // 133: moved; 167: exposed; 200: nothing that spoils the frame
  EXPECT_EQ(draws, (std::vector<long long>{33, 100, 133, 167}));
  EXPECT_EQ(resets, (std::vector<long long>{100}));
  EXPECT_FALSE(h.quitRequested());
}

TEST_F(VirtualClockHostTest, HiddenRunDrawsNothingButStillReloadsAfterAReset) {
  keepBusy(Millis{100});
  events[2] = {InputKind::DeviceReset};
  auto h = host(30, -1, false);
  moveSomething();
  h.advance(Millis{100});
  EXPECT_TRUE(draws.empty());
  EXPECT_EQ(resets, (std::vector<long long>{67}));
}

TEST_F(VirtualClockHostTest, WaitsBetweenBoundariesStopThereAndResumeOnTheGrid) {
  keepBusy(Millis{100});
  auto h = host();
  h.advance(Millis{50});
  h.advance(Millis{50});
  h.advance(Millis{0});
  EXPECT_EQ(steps, (std::vector<long long>{33, 50, 67, 100}));
}

TEST_F(VirtualClockHostTest, OtherFrameRatesKeepTheirOwnGrid) {
  keepBusy(Millis{50});
  auto h = host(60);
  h.advance(Millis{50});
  EXPECT_EQ(steps, (std::vector<long long>{17, 33, 50}));
}

TEST_F(VirtualClockHostTest, TimersFireAtTheirOwnTimeWithinAFrame) {
  Millis firedAt{-1};
  engine.scheduler.after(Millis{40}, [&] { firedAt = engine.clock.now(); });
  auto h = host();
  h.advance(Millis{100});
  EXPECT_EQ(firedAt, Millis{40});
}

TEST_F(VirtualClockHostTest, QuittingStopsTheWaitAtThatFrame) {
  keepBusy(Millis{2000});
  auto h = host(30, 3);
  EXPECT_FALSE(h.quitRequested());
  h.advance(Millis{1000});
  EXPECT_TRUE(h.quitRequested());
  EXPECT_EQ(engine.clock.now(), Millis{100});
  h.advance(Millis{1000});
  EXPECT_EQ(steps.size(), 3u);
}

// With nothing moving, nothing to draw and nothing due, a wait takes one step to the frame
// where the next timer fires, or to its end: an hour costs a few steps, not 108,000.
TEST_F(VirtualClockHostTest, AWaitWithNothingDueSkipsToTheNextTimer) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    steps.clear();
    engine.clock.set(Millis{0});
    Millis firedAt{-1};
    engine.scheduler.after(Millis{1'800'010}, [&] { firedAt = engine.clock.now(); });
    auto h = host(30, -1, shown);
    h.advance(Millis{3'600'000});
    EXPECT_EQ(firedAt, Millis{1'800'010});
    // Shown, the first frame is drawn first; then the step with the timer, then the end.
    const std::vector<long long> expected = shown ? std::vector<long long>{33, 1'800'033, 3'600'000}
                                                  : std::vector<long long>{1'800'033, 3'600'000};
    EXPECT_EQ(steps, expected);
  }
}

// A tween moves something every frame: each one is stepped while it runs, and once it has
// ended the rest of the wait is skipped.
TEST_F(VirtualClockHostTest, FramesAreSteppedOnlyWhileSomethingMoves) {
  auto h = host(30, -1, false);
  auto target = engine.stage.scenes().addRoundedRect(platform::Size{10, 10}, 2);
  platform::TweenTo to;
  to.x = 100;
  engine.scheduler.tween(target, to, Millis{100});
  h.advance(Millis{10'000});
  EXPECT_EQ(steps, (std::vector<long long>{33, 67, 100, 10'000}));
  EXPECT_EQ(target->x(), 100);
}

TEST_F(VirtualClockHostTest, CentreOfFindsOnlyShownObjects) {
  auto group = std::make_shared<platform::Group>();
  group->setPosition(100, 50);
  engine.stage.scenes().insert(group);
  auto button = std::make_shared<platform::RoundedRect>(platform::Size{40, 20}, 4);
  button->setName("ok");
  button->setPosition(10, 10);
  group->insert(button);
  auto hidden = std::make_shared<platform::RoundedRect>(platform::Size{40, 20}, 4);
  hidden->setName("gone");
  hidden->setVisible(false);
  engine.stage.scenes().insert(hidden);

  const auto h = host();
  Point centre;
  ASSERT_TRUE(h.centreOf("ok", centre));
  EXPECT_DOUBLE_EQ(centre.x, 110);
  EXPECT_DOUBLE_EQ(centre.y, 60);
  EXPECT_FALSE(h.centreOf("gone", centre));
  EXPECT_FALSE(h.centreOf("nothing", centre));
}

// The trace shows what stands on the overlay after each step that changed it, and nothing
// while it stays the same.
TEST_F(VirtualClockHostTest, TracesTheOverlayWhenWhatItHoldsChanges) {
  std::ostringstream trace;
  engine.trace.setStream(&trace);
  auto h = host();
  h.advance(Millis{100});
  auto result = engine.stage.overlay().addGroup();
  result->setName("result_group");
  auto reward = engine.stage.overlay().addGroup();
  reward->setName("reward_group");
  reward->setVisible(false);
  h.advance(Millis{100});
  reward->setVisible(true);
  result->remove();
  h.advance(Millis{34});
  engine.stage.overlay().addGroup();
  h.advance(Millis{33});
  engine.stage.overlay().removeChildren();
  h.advance(Millis{100});
  EXPECT_EQ(trace.str(),
            "133 overlay result_group reward_group(hidden)\n"
            "233 overlay reward_group\n"
            "267 overlay reward_group -\n"
            "300 overlay none\n");
}

// A cancel takes the touch away from the object that took the press, even over it.
TEST_F(VirtualClockHostTest, CancelEndsTheTouchAsCancelled) {
  std::vector<platform::TouchPhase> phases;
  auto button = engine.stage.scenes().addRoundedRect(platform::Size{100, 100}, 4);
  button->setPosition(50, 50);
  button->setTouchHandler([&](const platform::TouchEvent& e) { phases.push_back(e.phase); });
  auto h = host();
  h.press({50, 50});
  h.cancel();
  h.release({50, 50});
  EXPECT_EQ(phases, (std::vector<platform::TouchPhase>{platform::TouchPhase::Began,
                                                       platform::TouchPhase::Cancelled}));
}

TEST_F(VirtualClockHostTest, ScreenshotReportsWhetherTheFileWasWritten) {
  auto h = host();
  EXPECT_TRUE(h.screenshot("shot.png"));
  EXPECT_FALSE(h.screenshot("refused.png"));
  EXPECT_EQ(shots, (std::vector<std::string>{"shot.png", "refused.png"}));
}

}  // namespace
