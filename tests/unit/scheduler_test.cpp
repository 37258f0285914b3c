/*
 * Drives a scheduler by hand and checks when timers and tweens run, in what order, and what stops
 * them. A test starts work with after or tween, moves time with advanceTo, then reads the callback
 * log, the trace text and the shape's properties. Callbacks run inside advanceTo, which sets the
 * shared clock to each due time on its way, so a logged time is the time the callback saw. Handles
 * returned by after and tween cancel work that is still pending.
 */
#include "platform/scene/scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/display_nodes.h"
#include "platform/display/stage.h"
#include "platform/services/trace.h"
#include "platform/time/clock.h"
#include "platform/time/deferred_actions.h"
#include "support/fixed_font_metrics.h"
#include "support/trace_capture.h"

namespace {

using platform::Millis;
using platform::TweenTo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The clock, trace and traceOut used below come from the TraceCapture base. Bases are constructed
// before members, so they exist when the scheduler is built on them.
class SchedulerTest : public ::testing::Test, public test_support::TraceCapture {
 protected:
  // A shape on stage at (x, y).
  std::shared_ptr<platform::RoundedRect> onStage(double x = 0, double y = 0) {
    auto shape = std::make_shared<platform::RoundedRect>(platform::Size{20, 10}, 2);
    shape->setPosition(x, y);
    // The stage keeps its own reference, so a test can pass onStage() straight into tween without
    // holding the shape.
    stage.scenes().insert(shape);
    return shape;
  }

  // Logs "NAME@MS" with the clock as the callback sees it.
  std::function<void()> record(const std::string& name) {
    // The name is copied into the callback because the argument is often a temporary. The clock is
    // read when the callback runs, not when it is made.
    return [this, name] { log.push_back(name + "@" + std::to_string(clock.now().count())); };
  }

  // Members are built in this order and destroyed in reverse, so the deferred actions outlive the
  // scheduler that uses them, and the metrics outlive the stage.
  platform::DeferredActions deferred;
  platform::Scheduler scheduler{clock, deferred, trace};
  test_support::FixedFontMetrics metrics;
  platform::Stage stage{{800, 1200}, metrics, &trace};
  std::vector<std::string> log;
};

TEST_F(SchedulerTest, TimerFiresAtItsDueTimeAndNotBefore) {
  // Starting at 40 instead of 0 shows that a delay counts from the current time: 40 + 100 = 140.
  clock.set(Millis{40});
  scheduler.after(Millis{100}, record("t"));
  EXPECT_EQ(scheduler.nextTimerDue(), Millis{140});

  scheduler.advanceTo(Millis{139});
  EXPECT_THAT(log, IsEmpty());
  scheduler.advanceTo(Millis{140});
  EXPECT_THAT(log, ElementsAre("t@140"));
  // A timer is used up by its run, so going far past 140 adds no second entry.
  scheduler.advanceTo(Millis{900});
  EXPECT_THAT(log, ElementsAre("t@140"));
  EXPECT_EQ(scheduler.nextTimerDue(), std::nullopt);
  EXPECT_EQ(traceOut.str(), "140 timer.fire\n");
}

// The timers are made in reverse order of time, and one jump covers both. The clock stops at 100
// and at 300 for the callbacks and only then reaches 1000.
TEST_F(SchedulerTest, OneAdvanceRunsTimersInTimeOrderWithTheClockAtEachDueTime) {
  scheduler.after(Millis{300}, record("late"));
  scheduler.after(Millis{100}, record("early"));
  scheduler.advanceTo(Millis{1000});
  EXPECT_THAT(log, ElementsAre("early@100", "late@300"));
  EXPECT_EQ(clock.now(), Millis{1000});
}

TEST_F(SchedulerTest, TimersAndTweenCompletionsDueTogetherRunInTheOrderMade) {
  scheduler.after(Millis{300}, record("a"));
  scheduler.tween(onStage(), TweenTo{.x = 1.0}, Millis{300}, record("tween"));
  // Made at 100 for 300: after the others although its delay is the shortest.
  scheduler.after(Millis{100}, [this] { scheduler.after(Millis{200}, record("c")); });
  // Made in the test body while the clock is at 0, so it comes before "c", which exists only once
  // the 100 ms timer has run.
  scheduler.after(Millis{300}, record("b"));
  scheduler.advanceTo(Millis{300});
  EXPECT_THAT(log, ElementsAre("a@300", "tween@300", "b@300", "c@300"));
}

// Counted from 100, the new timers are due at 150 and 1050, so the first still runs within the
// same advance. Counted from the advance's end, they would be due at 1050 and 1950.
TEST_F(SchedulerTest, TimerMadeInACallbackCountsFromTheCallbacksTime) {
  scheduler.after(Millis{100}, [this] {
    scheduler.after(Millis{50}, record("inside"));
    scheduler.after(Millis{950}, record("beyond"));
  });
  scheduler.advanceTo(Millis{1000});
  EXPECT_THAT(log, ElementsAre("inside@150"));
  scheduler.advanceTo(Millis{1050});
  EXPECT_THAT(log, ElementsAre("inside@150", "beyond@1050"));
}

// Dropping the test's pointer is enough to expire the guard, so the scheduler must not hold a
// strong reference to it. The skipped timer leaves no trace line either.
TEST_F(SchedulerTest, GuardedTimerIsSkippedSilentlyOnceItsGuardHasExpired) {
  auto kept = std::make_shared<int>(0);
  auto dropped = std::make_shared<int>(0);
  scheduler.after(Millis{100}, kept, record("kept"));
  scheduler.after(Millis{100}, dropped, record("dropped"));
  dropped.reset();
  scheduler.advanceTo(Millis{100});
  EXPECT_THAT(log, ElementsAre("kept@100"));
  EXPECT_EQ(traceOut.str(), "100 timer.fire\n");
}

// An action deferred within the callback waits until the callback has returned, yet runs before
// advanceTo does.
TEST_F(SchedulerTest, TimerRunsInsideACallbackScope) {
  std::vector<std::string> order;
  scheduler.after(Millis{10}, [&] {
    EXPECT_TRUE(deferred.inCallback());
    deferred.defer([&] { order.push_back("deferred"); });
    order.push_back("timer");
  });
  scheduler.advanceTo(Millis{10});
  EXPECT_THAT(order, ElementsAre("timer", "deferred"));
}

TEST_F(SchedulerTest, TweenInterpolatesLinearlyFromTheValuesAtItsStart) {
  const auto shape = onStage(-190, 30);
  shape->setAlpha(0.2);
  clock.set(Millis{1000});
  scheduler.tween(shape, TweenTo{.x = 400.0, .alpha = 1.0, .xScale = 3.0}, Millis{1000});

  // Halfway, x is -190 + 0.5 * 590 = 105, alpha is 0.2 + 0.5 * 0.8 = 0.6, and xScale is midway
  // from 1 to 3. The properties not named in TweenTo keep their values.
  scheduler.advanceTo(Millis{1500});
  EXPECT_DOUBLE_EQ(shape->x(), 105);
  EXPECT_DOUBLE_EQ(shape->alpha(), 0.6);
  EXPECT_DOUBLE_EQ(shape->xScale(), 2);
  EXPECT_DOUBLE_EQ(shape->yScale(), 1);
  EXPECT_DOUBLE_EQ(shape->y(), 30);

  // Three quarters of the way: -190 + 0.75 * 590 = 252.5.
  scheduler.advanceTo(Millis{1750});
  EXPECT_DOUBLE_EQ(shape->x(), 252.5);
}

TEST_F(SchedulerTest, TweenLeavesPropertiesItDoesNotNameToOthers) {
  const auto shape = onStage(0, 0);
  scheduler.tween(shape, TweenTo{.x = 100.0}, Millis{100});
  scheduler.advanceTo(Millis{50});
  // Changed while the tween is under way. Its last step must write x alone, or these values would
  // be lost.
  shape->setY(77);
  shape->setScale(2, 2);
  scheduler.advanceTo(Millis{100});
  EXPECT_DOUBLE_EQ(shape->x(), 100);
  EXPECT_DOUBLE_EQ(shape->y(), 77);
  EXPECT_DOUBLE_EQ(shape->xScale(), 2);
}

TEST_F(SchedulerTest, TweenEndsExactlyOnItsTargetsAndCompletesOnceAtItsEndTime) {
  const auto shape = onStage(0.1, 0.3);
  shape->setAlpha(0.9);
  scheduler.tween(shape, TweenTo{.x = 0.7, .y = -0.1, .alpha = 0.3, .yScale = 0.35}, Millis{3},
                  record("done"));
  scheduler.advanceTo(Millis{2});
  EXPECT_THAT(log, IsEmpty());
  EXPECT_TRUE(scheduler.hasTweens());

  // A jump far past the end still completes the tween at its own end time, 3.
  scheduler.advanceTo(Millis{5000});
  EXPECT_THAT(log, ElementsAre("done@3"));
  // EXPECT_EQ allows no rounding, unlike EXPECT_DOUBLE_EQ, so the last step has to land on the
  // exact target values.
  EXPECT_EQ(shape->x(), 0.7);
  EXPECT_EQ(shape->y(), -0.1);
  EXPECT_EQ(shape->alpha(), 0.3);
  EXPECT_EQ(shape->yScale(), 0.35);
  EXPECT_FALSE(scheduler.hasTweens());

  scheduler.advanceTo(Millis{6000});
  EXPECT_THAT(log, ElementsAre("done@3"));
}

TEST_F(SchedulerTest, TweenChainedInACompletionStartsAtThatCompletionsTime) {
  const auto shape = onStage(0, 0);
  scheduler.tween(shape, TweenTo{.x = 100.0}, Millis{1000}, [&] {
    // Starts at 1000 with x at 100, so at 1500 it is halfway to 200, at 150, and it ends at 2000.
    scheduler.tween(shape, TweenTo{.x = 200.0}, Millis{1000}, record("second"));
  });
  scheduler.advanceTo(Millis{1500});
  EXPECT_DOUBLE_EQ(shape->x(), 150);
  scheduler.advanceTo(Millis{2500});
  EXPECT_THAT(log, ElementsAre("second@2000"));
  EXPECT_EQ(shape->x(), 200);
}

TEST_F(SchedulerTest, ZeroDurationTweenCompletesAtTheNextAdvanceNotInsideTheCall) {
  const auto shape = onStage(5, 5);
  clock.set(Millis{70});
  scheduler.tween(shape, TweenTo{.x = 9.0}, Millis{0}, record("done"));
  EXPECT_EQ(shape->x(), 5);
  EXPECT_THAT(log, IsEmpty());
  // Advancing to the time the clock already shows is enough to complete it. A caller can rely on
  // tween returning before its completion runs.
  scheduler.advanceTo(Millis{70});
  EXPECT_EQ(shape->x(), 9);
  EXPECT_THAT(log, ElementsAre("done@70"));
}

TEST_F(SchedulerTest, TweenOnATargetRemovedFromTheStageNeitherMovesNorCompletes) {
  const auto removed = onStage(0, 0);
  scheduler.tween(removed, TweenTo{.x = 100.0}, Millis{100}, record("removed"));
  auto destroyed = onStage(0, 0);
  // Watches the shape without keeping it alive.
  const std::weak_ptr<platform::DisplayObject> watch = destroyed;
  scheduler.tween(destroyed, TweenTo{.x = 100.0}, Millis{100}, record("destroyed"));
  scheduler.advanceTo(Millis{50});

  removed->remove();
  destroyed->remove();
  destroyed.reset();
  // Holds only if neither the stage nor the pending tween owns the shape after its removal.
  ASSERT_TRUE(watch.expired());
  scheduler.advanceTo(Millis{200});
  // The removed shape is still held here, so it can be seen resting at its halfway position.
  EXPECT_DOUBLE_EQ(removed->x(), 50);
  EXPECT_THAT(log, IsEmpty());
  EXPECT_FALSE(scheduler.hasTweens());
}

TEST_F(SchedulerTest, TweenCompletionRunsInsideACallbackScope) {
  const auto shape = onStage();
  // Starts false, so the test also fails if the completion never runs.
  bool inside = false;
  scheduler.tween(shape, TweenTo{.alpha = 0.0}, Millis{10},
                  [&] { inside = deferred.inCallback(); });
  scheduler.advanceTo(Millis{10});
  EXPECT_TRUE(inside);
}

// A cancelled timer neither runs nor traces nor keeps the loop waiting for it.
TEST_F(SchedulerTest, CancelledTimerNeverFires) {
  // Only cancel stops a timer. Discarding the handle does not: "kept" below throws its handle away
  // and still fires.
  platform::Scheduled cancelled = scheduler.after(Millis{100}, record("cancelled"));
  scheduler.after(Millis{200}, record("kept"));
  EXPECT_TRUE(cancelled.isPending());
  cancelled.cancel();
  EXPECT_FALSE(cancelled.isPending());
  EXPECT_EQ(scheduler.nextTimerDue(), Millis{200});

  scheduler.advanceTo(Millis{1000});
  EXPECT_THAT(log, ElementsAre("kept@200"));
  EXPECT_EQ(traceOut.str(), "200 timer.fire\n");
  EXPECT_EQ(scheduler.nextTimerDue(), std::nullopt);
}

// Cancelled in a callback due at the same time, before its own turn: it does not run.
TEST_F(SchedulerTest, TimerCancelledByAnEarlierCallbackDueTogetherDoesNotRun) {
  // Declared first so that the callback can refer to it, and filled in afterwards because the
  // cancelling timer must be made first to run first.
  platform::Scheduled second;
  scheduler.after(Millis{100}, [&] { second.cancel(); });
  second = scheduler.after(Millis{100}, record("second"));
  scheduler.advanceTo(Millis{100});
  EXPECT_THAT(log, IsEmpty());
  // The one trace line belongs to the timer that did the cancelling.
  EXPECT_EQ(traceOut.str(), "100 timer.fire\n");
}

// A cancelled tween stays where it got to and never completes.
TEST_F(SchedulerTest, CancelledTweenStopsWhereItIs) {
  const auto shape = onStage(0, 0);
  platform::Scheduled tween =
      scheduler.tween(shape, TweenTo{.x = 100.0}, Millis{100}, record("done"));
  scheduler.advanceTo(Millis{50});
  EXPECT_DOUBLE_EQ(shape->x(), 50);
  tween.cancel();
  // Cancelling takes effect at once, without another advance.
  EXPECT_FALSE(scheduler.hasTweens());
  scheduler.advanceTo(Millis{500});
  EXPECT_DOUBLE_EQ(shape->x(), 50);
  EXPECT_THAT(log, IsEmpty());
}

// After its run, or without a timer behind it, a handle is no longer pending and its cancel
// changes nothing, also once the scheduler has gone.
TEST_F(SchedulerTest, HandleOfWhatHasRunOrNeverWasCancelsNothing) {
  platform::Scheduled timer = scheduler.after(Millis{10}, record("t"));
  platform::Scheduled tween =
      scheduler.tween(onStage(), TweenTo{.x = 1.0}, Millis{10}, record("w"));
  scheduler.advanceTo(Millis{10});
  for (platform::Scheduled* ran : {&timer, &tween}) {
    EXPECT_FALSE(ran->isPending());
    ran->cancel();
  }
  EXPECT_THAT(log, ElementsAre("t@10", "w@10"));

  platform::Scheduled empty;
  EXPECT_FALSE(empty.isPending());
  empty.cancel();

  // Declared outside the block so that the handle outlives the scheduler it came from. Its timer
  // was pending until that scheduler was destroyed.
  platform::Scheduled orphan;
  {
    platform::Scheduler gone{clock, deferred, trace};
    orphan = gone.after(Millis{10}, record("never"));
    EXPECT_TRUE(orphan.isPending());
  }
  EXPECT_FALSE(orphan.isPending());
  orphan.cancel();
}

// The null target is refused by the tween call itself, not at a later advance.
TEST(SchedulerErrors, TweenWithoutATargetIsRefused) {
  platform::Clock clock;
  platform::Trace trace{clock};
  platform::DeferredActions deferred;
  platform::Scheduler scheduler{clock, deferred, trace};
  EXPECT_THROW(scheduler.tween(nullptr, TweenTo{.x = 1.0}, Millis{10}), std::invalid_argument);
}

}  // namespace
