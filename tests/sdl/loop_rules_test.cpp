/*
 * Drives the loop's rules with hand-made input events and frame times, then checks what reaches a
 * real engine: touches on its button, clock time, timers, and requests to draw, sleep or quit.
 * Events go in through the fixture's send, which passes them on with a fixed letterbox, and time
 * goes in through frame, so no window or real waiting is involved. Draw requests last until drawn
 * is called, so the tests call it first wherever a later request has to be told apart from an
 * earlier one.
 */
#include "platform/sdl/loop/loop_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/fixed_font_metrics.h"

namespace {

using platform::Millis;
using platform::Point;
using platform::TouchPhase;
using platform::sdl::InputEvent;
using platform::sdl::InputKind;

struct Touch {
  TouchPhase phase;
  Point at;
};

// An engine with one button and a rules whose hooks count their calls. The content is
// 800 x 1200 on a 450 x 1000 screen: scale 0.5625, strips of 162.5 pixels above and below.
class LoopRulesTest : public testing::Test {
 protected:
  LoopRulesTest() {
    button_ = std::make_shared<platform::ImageButton>("b.png", platform::Size{200, 200},
                                                      [this](const platform::TouchEvent& e) {
                                                        touches.push_back({e.phase, e.position});
                                                      });
    button_->setPosition(400, 600);
    engine.stage.scenes().insert(button_);
  }

  // Events without a position, such as Pause or Quit, leave the pixel at its default.
  void send(InputKind kind, Point pixel = {}) { rules.handle(InputEvent{kind, pixel}, box); }

  test_support::FixedFontMetrics metrics;
  platform::Engine engine{platform::DisplayConfig{}, metrics};
  platform::sdl::Letterbox box =
      platform::sdl::Letterbox::fit({800, 1200}, platform::PixelSize{450, 1000});
  // Declared before the rules, whose hooks count into these through the captured fixture.
  int pauses = 0, resumes = 0, resets = 0;
  platform::sdl::LoopRules rules{
      engine, {[this] { ++pauses; }, [this] { ++resumes; }, [this] { ++resets; }}};
  std::vector<Touch> touches;

 private:
  std::shared_ptr<platform::ImageButton> button_;
};

TEST_F(LoopRulesTest, PointerPixelsReachTheStageInContentUnits) {
  // Across, 225 / 0.5625 = 400; down, the upper strip comes off first: (500 - 162.5) / 0.5625 =
  // 600.
  send(InputKind::Press, {225, 500});  // content (400, 600)
  send(InputKind::Move, {230, 500});
  send(InputKind::Release, {236.25, 511.25});  // content (420, 620)
  ASSERT_EQ(touches.size(), 3u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  EXPECT_DOUBLE_EQ(touches[0].at.x, 400);
  EXPECT_DOUBLE_EQ(touches[0].at.y, 600);
  EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
  EXPECT_DOUBLE_EQ(touches[2].at.x, 420);
  EXPECT_DOUBLE_EQ(touches[2].at.y, 620);
}

// A touch the system takes away reaches the button as a cancel, wherever it was: no tap.
TEST_F(LoopRulesTest, ATouchTheSystemCancelsIsNoRelease) {
  send(InputKind::Press, {225, 500});
  send(InputKind::Cancel, {225, 500});
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[1].phase, TouchPhase::Cancelled);
  // The cancel has already ended the touch, so this release has none to finish and the count stays
  // at two.
  send(InputKind::Release, {225, 500});
  EXPECT_EQ(touches.size(), 2u) << "the cancelled touch was released after all";
}

TEST_F(LoopRulesTest, BackgroundStopsTheClockCancelsTheTouchAndSilences) {
  rules.frame(Millis{100});
  send(InputKind::Press, {225, 500});
  send(InputKind::Pause);
  send(InputKind::Pause);  // minimised and then sent to the background: one pause
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[1].phase, TouchPhase::Cancelled);
  EXPECT_EQ(pauses, 1);

  // These five seconds pass in the background and are dropped, not saved up: the clock stays at
  // 100, and the 33 ms frame after the resume brings it to 133.
  rules.frame(Millis{5000});
  send(InputKind::Press, {225, 500});
  send(InputKind::Release, {225, 500});
  EXPECT_EQ(engine.clock.now(), Millis{100});
  EXPECT_EQ(touches.size(), 2u) << "a touch reached the game in the background";
  EXPECT_FALSE(rules.needsDraw());

  send(InputKind::Resume);
  send(InputKind::Resume);
  EXPECT_EQ(resumes, 1);
  EXPECT_TRUE(rules.needsDraw());
  rules.frame(Millis{33});
  EXPECT_EQ(engine.clock.now(), Millis{133});
}

TEST_F(LoopRulesTest, ClockRunsTimersAsRealTimePasses) {
  Millis firedAt{-1};
  engine.scheduler.after(Millis{50}, [&] { firedAt = engine.clock.now(); });
  rules.frame(Millis{33});
  EXPECT_EQ(firedAt, Millis{-1});
  // This frame takes the clock from 33 to 67, past the timer due at 50. The callback reads 50, not
  // 67, so a timer sees the moment it was due rather than the end of the frame.
  rules.frame(Millis{34});
  EXPECT_EQ(firedAt, Millis{50});
  EXPECT_EQ(engine.clock.now(), Millis{67});
}

TEST_F(LoopRulesTest, DrawsOnlyWhenTheStageOrTheWindowAsksForIt) {
  EXPECT_TRUE(rules.needsDraw()) << "the first frame";
  rules.drawn();
  EXPECT_FALSE(rules.needsDraw());
  rules.frame(Millis{33});
  EXPECT_FALSE(rules.needsDraw()) << "time alone changed nothing";

  // Moving the button changes the stage, which is enough to ask for a frame without any event.
  engine.stage.scenes().children().front()->setX(300);
  EXPECT_TRUE(rules.needsDraw());
  rules.drawn();

  send(InputKind::Redraw);
  EXPECT_TRUE(rules.needsDraw());
  rules.drawn();

  send(InputKind::DeviceReset);
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(rules.needsDraw());
}

// The loop sleeps as long as this says: it must never sleep through work that is due.
TEST_F(LoopRulesTest, SleepsUntilTheNextWorkAndForEverWhenNoneIsDue) {
  EXPECT_EQ(rules.idleTime(), Millis{0}) << "the first frame is still to be drawn";
  rules.drawn();
  EXPECT_EQ(rules.idleTime(), std::nullopt) << "nothing moves and nothing is due";

  engine.scheduler.after(Millis{1200}, [] {});
  // The timer was set at clock 0, so after 200 ms of its 1200 there are 1000 left to sleep.
  rules.frame(Millis{200});
  EXPECT_EQ(rules.idleTime(), Millis{1000}) << "until the timer";

  engine.scheduler.tween(engine.stage.scenes().children().front(), {.alpha = 0.0}, Millis{500});
  EXPECT_EQ(rules.idleTime(), Millis{0}) << "something moves: every frame";

  // The tween is still unfinished here, yet being in the background outweighs it; after the resume
  // the idle time is zero again.
  send(InputKind::Pause);
  EXPECT_EQ(rules.idleTime(), std::nullopt) << "in the background only events wake it";
  send(InputKind::Resume);
  EXPECT_EQ(rules.idleTime(), Millis{0});
}

TEST_F(LoopRulesTest, QuitIsRequestedOnlyByAQuitEvent) {
  send(InputKind::Pause);
  send(InputKind::Resume);
  send(InputKind::None);
  EXPECT_FALSE(rules.quitRequested());
  send(InputKind::Quit);
  EXPECT_TRUE(rules.quitRequested());
}

}  // namespace
