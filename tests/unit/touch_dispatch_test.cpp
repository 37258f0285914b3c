/*
 * Drives a TouchDispatcher over a small stage with press, move, release and cancel, and checks
 * which object hears which phase. A press picks the object that later phases go to, and the tests
 * then change the stage, the button or the blocking flag in the middle of the touch. Results are
 * read from the log that the handlers fill and, in some tests, from the trace lines. The last
 * tests let handlers remove their own objects or defer work while they run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/display_nodes.h"
#include "platform/display/stage.h"
#include "platform/display/touch_dispatcher.h"
#include "platform/services/trace.h"
#include "platform/time/clock.h"
#include "platform/time/deferred_actions.h"
#include "support/fixed_font_metrics.h"
#include "support/trace_capture.h"

namespace {

using platform::Group;
using platform::Image;
using platform::TouchEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The clock and trace come from the TraceCapture base, which is constructed before the members
// below, so the stage and the dispatcher can take the trace in their initializers.
class TouchDispatchTest : public ::testing::Test, public test_support::TraceCapture {
 protected:
  // A 100 x 100 image centred at (x, y) that logs "NAME PHASE" for each touch it gets.
  std::shared_ptr<Image> recorder(Group& parent, double x, double y, const std::string& name) {
    auto img = parent.addImage("img.png", {100, 100});
    img->setPosition(x, y);
    img->setName(name);
    // The handler holds a raw pointer because the image owns the handler: a shared_ptr here would
    // form a cycle, and the tests that expect the image to expire would fail.
    img->setTouchHandler([this, name, raw = img.get()](const TouchEvent& e) {
      EXPECT_EQ(e.target, raw);
      log.push_back(name + " " + std::string(platform::phaseName(e.phase)));
    });
    return img;
  }

  test_support::FixedFontMetrics metrics;
  platform::Stage stage{{720, 1280}, metrics, &trace};
  platform::DeferredActions deferred;
  bool blocked = false;
  // Declared after stage, deferred and blocked because it is built from them. The callback reads
  // blocked at the time of the call, so a test can switch blocking on and off between phases.
  platform::TouchDispatcher touches{stage, deferred, trace, [this] { return blocked; }};
  std::vector<std::string> log;
};

// The images overlap: "below" spans x 50 to 150 and "answer3" 70 to 170, so the press at 110.4 is
// inside both and goes to the one added later. The trace shows whole units, with 99.6 written as
// 100 and 111.5 as 112.
TEST_F(TouchDispatchTest, TapGoesToTheTopmostTakerAndIsTraced) {
  recorder(stage.scenes(), 100, 100, "below");
  recorder(stage.scenes(), 120, 100, "answer3");
  clock.set(platform::Millis{40});
  touches.press({110.4, 99.6});
  touches.move({111.5, 100});
  touches.release({112, 100});
  EXPECT_THAT(log, ElementsAre("answer3 began", "answer3 moved", "answer3 ended"));
  EXPECT_THAT(traceLines(),
              ElementsAre("40 touch began 110 100 -> answer3", "40 touch moved 112 100 -> answer3",
                          "40 touch ended 112 100 -> answer3"));
}

// The move and release lie on the button, but the press chose no target, so they are neither
// delivered nor traced.
TEST_F(TouchDispatchTest, PressOnNothingIsTracedAndLaterPhasesGoNowhere) {
  recorder(stage.scenes(), 100, 100, "button");
  touches.press({500, 500});
  touches.move({100, 100});
  touches.release({100, 100});
  EXPECT_THAT(log, IsEmpty());
  EXPECT_THAT(traceLines(), ElementsAre("0 touch began 500 500 -> none"));
}

// A dash says that an object without a name took the press, which differs from "none", where
// nothing was hit.
TEST_F(TouchDispatchTest, UnnamedTargetIsTracedAsDash) {
  recorder(stage.scenes(), 100, 100, "")->setName("");
  touches.press({100, 100});
  EXPECT_THAT(traceLines(), ElementsAre("0 touch began 100 100 -> -"));
}

TEST_F(TouchDispatchTest, LaterPhasesStayWithThePressedObject) {
  recorder(stage.scenes(), 100, 100, "pressed");
  touches.press({100, 100});
  recorder(stage.overlay(), 100, 100, "coverLater");  // now on top at the same place
  touches.move({120, 100});
  touches.release({120, 100});
  EXPECT_THAT(log, ElementsAre("pressed began", "pressed moved", "pressed ended"));
}

// The first release, at x 300, is outside the button's 50 to 150. The second is where the button
// was pressed, but the button now spans 350 to 450, so the bounds that count are those at release
// time.
TEST_F(TouchDispatchTest, ReleaseOutsideTheCurrentBoundsCancels) {
  auto button = recorder(stage.scenes(), 100, 100, "button");
  touches.press({100, 100});
  touches.release({300, 100});
  touches.press({100, 100});
  button->setPosition(400, 100);  // moved away from under the finger
  touches.release({100, 100});
  EXPECT_THAT(log,
              ElementsAre("button began", "button cancelled", "button began", "button cancelled"));
}

// Both releases are inside the button's bounds, so the cancelled phase comes from its state alone.
// It is enabled again in between so that it can take the second press.
TEST_F(TouchDispatchTest, ButtonHiddenOrDisabledMidTouchIsCancelled) {
  auto button = stage.scenes().addImageButton("b.png", {100, 100}, [&](const auto& e) {
    log.push_back(std::string(platform::phaseName(e.phase)));
  });
  button->setPosition(100, 100);
  touches.press({100, 100});
  button->setEnabled(false);
  touches.release({100, 100});
  button->setEnabled(true);
  touches.press({100, 100});
  button->setVisible(false);
  touches.release({100, 100});
  EXPECT_THAT(log, ElementsAre("began", "cancelled", "began", "cancelled"));
}

// Being alive is not enough to receive phases: once its group has left the stage, the image gets
// no move, no end and no cancel.
TEST_F(TouchDispatchTest, RemovedFocusGetsNothingMore) {
  auto group = stage.scenes().addGroup();
  recorder(*group, 100, 100, "detached");
  touches.press({100, 100});
  group->remove();  // still alive through `group`, but off stage
  touches.move({100, 100});
  touches.release({100, 100});
  EXPECT_THAT(log, ElementsAre("detached began"));
}

TEST_F(TouchDispatchTest, DestroyedFocusGetsNothingMore) {
  // The returned shared_ptr dies at the end of this statement, so removing the children below
  // destroys the image, as the assertion confirms.
  std::weak_ptr<Image> weak = recorder(stage.scenes(), 100, 100, "gone");
  touches.press({100, 100});
  stage.scenes().removeChildren();
  ASSERT_TRUE(weak.expired());
  touches.move({100, 100});
  touches.release({100, 100});
  touches.cancel();
  EXPECT_THAT(log, ElementsAre("gone began"));
}

TEST_F(TouchDispatchTest, CancelGoesToTheFocusOnce) {
  recorder(stage.scenes(), 100, 100, "button");
  touches.press({100, 100});
  touches.cancel();
  touches.release({100, 100});
  EXPECT_THAT(log, ElementsAre("button began", "button cancelled"));
}

// A press made while blocked picks no target, so unblocking during the same touch does not bring
// the button in. It takes a new press to reach it.
TEST_F(TouchDispatchTest, NothingReachesAnythingWhileBlocked) {
  recorder(stage.scenes(), 100, 100, "button");
  blocked = true;
  touches.press({100, 100});
  blocked = false;  // the transition ends while the finger is down
  touches.move({100, 100});
  touches.release({100, 100});
  EXPECT_THAT(log, IsEmpty());
  EXPECT_THAT(traceLines(), IsEmpty());

  touches.press({100, 100});
  touches.release({100, 100});
  EXPECT_THAT(log, ElementsAre("button began", "button ended"));
}

// One move while blocked is enough to end the touch for the button: the later move and release are
// not delivered even though blocking is over, and no cancelled phase is sent.
TEST_F(TouchDispatchTest, BlockMidTouchDropsTheRestOfThatTouch) {
  recorder(stage.scenes(), 100, 100, "button");
  touches.press({100, 100});
  blocked = true;
  touches.move({100, 100});
  blocked = false;
  touches.move({100, 100});
  touches.release({100, 100});
  EXPECT_THAT(log, ElementsAre("button began"));
}

TEST_F(TouchDispatchTest, BlockedReleaseAndCancelDeliverNothing) {
  recorder(stage.scenes(), 100, 100, "button");
  touches.press({100, 100});
  blocked = true;
  touches.release({100, 100});
  touches.press({100, 100});
  touches.cancel();
  EXPECT_THAT(log, ElementsAre("button began"));
}

// The inner scope drops the local shared_ptr, so the test itself holds no owner during the press.
// The object must live until its handler returns and be gone once press returns. The handler also
// uses its captures after clearing itself, so the running function has to outlive the one stored
// in the object.
TEST_F(TouchDispatchTest, HandlerMayRemoveItsOwnObject) {
  std::weak_ptr<Image> weak;
  {
    auto button = stage.scenes().addImage("b.png", {100, 100});
    button->setPosition(100, 100);
    button->setTouchHandler([&, raw = button.get()](const TouchEvent& e) {
      log.push_back(std::string(platform::phaseName(e.phase)));
      raw->remove();
      raw->setTouchHandler({});  // the running handler drops itself too
      log.push_back(raw->isOnStage() ? "on stage" : "off stage");  // still alive in the call
    });
    weak = button;
  }
  touches.press({100, 100});
  EXPECT_TRUE(weak.expired());
  touches.release({100, 100});
  EXPECT_THAT(log, ElementsAre("began", "off stage"));
}

TEST_F(TouchDispatchTest, HandlerMayRemoveTheGroupItIsIn) {
  std::weak_ptr<Group> weakGroup;
  std::weak_ptr<Image> weakButton;
  {
    auto group = stage.scenes().addGroup();
    auto button = recorder(*group, 100, 100, "button");
    // Replaces the handler set by recorder. Removing the group also gives up the button whose
    // handler is running, so both must last until the call ends, and the release after it must
    // cope with a target that is gone.
    button->setTouchHandler([raw = group.get()](const TouchEvent&) { raw->remove(); });
    weakGroup = group;
    weakButton = button;
  }
  touches.press({100, 100});
  EXPECT_TRUE(weakGroup.expired());
  EXPECT_TRUE(weakButton.expired());
  EXPECT_TRUE(stage.scenes().children().empty());
  touches.release({100, 100});
}

// Deferred actions wait until the handler has returned and then run in the order they were
// requested, before release returns. inCallback is true only while the handler is being run here,
// which the two checks show.
TEST_F(TouchDispatchTest, SceneRequestsFromAHandlerRunAfterItReturns) {
  auto button = recorder(stage.scenes(), 100, 100, "button");
  button->setTouchHandler([&](const TouchEvent& e) {
    if (e.phase != platform::TouchPhase::Ended) return;
    log.push_back("handler start");
    deferred.defer([&] { log.push_back("first request"); });
    deferred.defer([&] { log.push_back("second request"); });
    EXPECT_TRUE(deferred.inCallback());
    log.push_back("handler end");
  });
  touches.press({100, 100});
  touches.release({100, 100});
  EXPECT_THAT(log, ElementsAre("handler start", "handler end", "first request", "second request"));
  EXPECT_FALSE(deferred.inCallback());
}

}  // namespace
