/*
 * Checks the order in which the scene manager runs scene hooks, swaps views and applies requests
 * and removals, with and without fades. Recording scenes write their hooks and their destruction
 * to a shared log, while the manager writes its own trace; comparing whole sequences catches extra
 * steps as well as missing ones. A fade runs in scheduler time, so a test moves it on with
 * advanceTo() and looks at the alphas in between. Work asked for inside a hook or timer waits
 * until that callback returns, and several tests depend on it. The last test uses a whole engine
 * to show that touches are blocked during a transition.
 */
#include "platform/scene/scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/stage.h"
#include "platform/engine.h"
#include "platform/scene/scheduler.h"
#include "platform/services/trace.h"
#include "platform/time/clock.h"
#include "platform/time/deferred_actions.h"
#include "support/fixed_font_metrics.h"
#include "support/trace_capture.h"

namespace {

using platform::Fade;
using platform::Group;
using platform::Millis;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Behaviour a test injects into a scene's hooks.
struct Hooks {
  // An empty function means that the hook is logged and does nothing more.
  std::function<void()> load;
  std::function<void(Group&)> create;
  std::function<void(Group&)> enter;
  std::function<void(Group&)> exit;
};

// Shared by the test and every scene it makes.
struct Recorder {
  std::vector<std::string> log;
  // Keyed by scene name and kept outside the scenes, so a test can set behaviour before the
  // manager has made the scene, and it survives a reload.
  std::map<std::string, Hooks> hooks;
  // Weak, so that the recorder does not keep a view alive; an expired entry is how tests see that
  // the manager released it.
  std::map<std::string, std::weak_ptr<Group>> views;
};

// Logs "load A", "create A", ..., and "destroy A" when the manager lets it go. A hook given
// behaviour also logs "HOOK A done" when that returns, so the log shows what ran inside it.
class RecordingScene : public platform::Scene {
 public:
  // Keeps a reference to the recorder, which must outlive the scene because the destructor still
  // logs to it.
  RecordingScene(std::string name, Recorder& recorder) : name_(std::move(name)), rec_(recorder) {}
  ~RecordingScene() override { rec_.log.push_back("destroy " + name_); }

  void load() override {
    run("load", hooks().load, [&] { hooks().load(); });
  }
  void create(Group& view) override {
    // Stored before the injected behaviour runs, so a create hook can already look its view up by
    // name.
    rec_.views[name_] = std::static_pointer_cast<Group>(view.shared_from_this());
    run("create", hooks().create, [&] { hooks().create(view); });
  }
  void enter(Group& view) override {
    run("enter", hooks().enter, [&] { hooks().enter(view); });
  }
  void exit(Group& view) override {
    run("exit", hooks().exit, [&] { hooks().exit(view); });
  }

 private:
  // Looking up a scene without injected behaviour inserts an empty Hooks, which run() treats as
  // nothing to call.
  Hooks& hooks() { return rec_.hooks[name_]; }
  template <typename Hook>
  void run(const std::string& hook, const Hook& injected, const std::function<void()>& call) {
    // Logged before the call, so whatever the injected behaviour sets off appears between this
    // entry and the "done" one.
    rec_.log.push_back(hook + " " + name_);
    if (!injected) return;
    call();
    rec_.log.push_back(hook + " " + name_ + " done");
  }

  std::string name_;
  Recorder& rec_;
};

void addRecordingScenes(platform::SceneManager& scenes, Recorder& recorder,
                        std::initializer_list<std::string> names) {
  // The lambda copies the name, because the list is gone by the time the manager calls the
  // factory. The recorder is captured by reference and has to stay alive.
  for (const std::string& name : names) {
    scenes.add(name,
               [&recorder, name] { return std::make_unique<RecordingScene>(name, recorder); });
  }
}

// The TraceCapture base supplies the clock and trace that the members below are built with; bases
// are constructed before members.
class SceneManagerTest : public ::testing::Test, public test_support::TraceCapture {
 protected:
  SceneManagerTest() { addRecordingScenes(scenes, rec, {"A", "B", "C"}); }

  // Gives null both for a view that was released and for a scene that was never created.
  std::shared_ptr<Group> view(const std::string& name) { return rec.views[name].lock(); }
  // The same, for a view that must still exist: throws rather than hand back null.
  std::shared_ptr<Group> liveView(const std::string& name) {
    if (auto found = view(name)) return found;
    throw std::runtime_error("the view of " + name + " has gone");
  }
  Hooks& hooks(const std::string& name) { return rec.hooks[name]; }
  const std::vector<std::string>& log() const { return rec.log; }

  platform::DeferredActions deferred;
  platform::Scheduler scheduler{clock, deferred, trace};
  test_support::FixedFontMetrics metrics;
  platform::Stage stage{{800, 1200}, metrics, &trace};
  // Declared before the manager so that it is destroyed after it: the scenes log their destruction
  // while the manager is going away.
  Recorder rec;
  platform::SceneManager scenes{stage, scheduler, deferred, trace};
};

TEST_F(SceneManagerTest, ImmediateRequestsRunTheHooksInOrderAndSwapTheViews) {
  scenes.request("A");
  scenes.request("B");
  // A is still loaded, so coming back runs enter alone, with no second load or create.
  scenes.request("A");

  EXPECT_THAT(log(), ElementsAre("load A", "create A", "enter A", "exit A", "load B", "create B",
                                 "enter B", "exit B", "enter A"));
  EXPECT_THAT(traceLines(), ElementsAre("0 scene.request A", "0 scene.load A", "0 scene.create A",
                                        "0 scene.enter A", "0 scene.request B", "0 scene.exit A",
                                        "0 scene.load B", "0 scene.create B", "0 scene.enter B",
                                        "0 scene.request A", "0 scene.exit B", "0 scene.enter A"));
  EXPECT_EQ(scenes.current(), "A");
  EXPECT_FALSE(scenes.inTransition());
  EXPECT_TRUE(liveView("A")->isShown());
  EXPECT_EQ(liveView("A")->alpha(), 1);
  // The view that was left is hidden but stays on the stage, ready for the next entry.
  EXPECT_FALSE(liveView("B")->isVisible());
  EXPECT_TRUE(liveView("B")->isOnStage());
}

TEST_F(SceneManagerTest, NewViewIsAFreshGroupOnTopOfTheScenesLayer) {
  scenes.request("A");
  scenes.request("B");
  ASSERT_EQ(stage.scenes().children().size(), 2u);
  // The last child is drawn on top, so the new view covers the old one.
  EXPECT_EQ(stage.scenes().children().back(), view("B"));
  EXPECT_NE(view("A"), view("B"));
}

TEST_F(SceneManagerTest, FadeTakesTheOldViewOutThenTheNewOneInThenEnters) {
  scenes.request("A");
  // Starts the fade away from time zero, which shows that its steps are measured from the request.
  clock.set(Millis{2000});
  scenes.request("B", Fade{Millis{1000}});
  EXPECT_EQ(traceLines().at(4), "2000 scene.request B fade 1000");
  // The old scene exits and the new one is loaded and created at once; enter alone waits for the
  // end of the fade.
  EXPECT_THAT(log(), ElementsAre("load A", "create A", "enter A", "exit A", "load B", "create B"));

  struct Step {
    int at;
    double oldAlpha;
    double newAlpha;
  };
  // Each view gets half of the 1000 ms. At 2250 the old one is at 1 - 250/500 = 0.5, and at 2999
  // the new one is at 499/500 = 0.998.
  for (const Step step : {Step{2000, 1, 0}, Step{2250, 0.5, 0}, Step{2500, 0, 0},
                          Step{2750, 0, 0.5}, Step{2999, 0, 0.998}}) {
    SCOPED_TRACE(step.at);
    scheduler.advanceTo(Millis{step.at});
    EXPECT_TRUE(scenes.inTransition());
    // The old scene remains current until the fade ends, although its exit hook has already run.
    EXPECT_EQ(scenes.current(), "A");
    EXPECT_THAT(log(), Not(Contains("enter B")));
    EXPECT_NEAR(liveView("A")->alpha(), step.oldAlpha, 1e-9);
    EXPECT_NEAR(liveView("B")->alpha(), step.newAlpha, 1e-9);
    EXPECT_TRUE(liveView("A")->isVisible());
    EXPECT_TRUE(liveView("B")->isVisible());
  }

  scheduler.advanceTo(Millis{3000});
  EXPECT_FALSE(scenes.inTransition());
  EXPECT_EQ(scenes.current(), "B");
  EXPECT_EQ(log().back(), "enter B");
  EXPECT_EQ(traceLines().back(), "3000 scene.enter B");
  EXPECT_FALSE(liveView("A")->isVisible());
  // The old view is hidden through its visibility, and its alpha goes back to 1 rather than
  // staying at 0.
  EXPECT_EQ(liveView("A")->alpha(), 1);
  EXPECT_EQ(liveView("B")->alpha(), 1);
}

TEST_F(SceneManagerTest, FirstSceneFadesInOverTheSecondHalf) {
  scenes.request("A", Fade{Millis{400}});
  // With no old view to take out, the first 200 ms still pass before anything shows. At 300 the
  // alpha is (300 - 200) / 200 = 0.5.
  scheduler.advanceTo(Millis{200});
  EXPECT_EQ(liveView("A")->alpha(), 0);
  scheduler.advanceTo(Millis{300});
  EXPECT_DOUBLE_EQ(liveView("A")->alpha(), 0.5);
  EXPECT_THAT(log(), ElementsAre("load A", "create A"));
  scheduler.advanceTo(Millis{400});
  EXPECT_THAT(log(), ElementsAre("load A", "create A", "enter A"));
  EXPECT_EQ(scenes.current(), "A");
}

TEST_F(SceneManagerTest, RemovalReleasesSceneAndViewAndTheNextRequestLoadsItAgain) {
  scenes.request("A");
  scenes.request("B");

  scenes.remove("A");
  EXPECT_EQ(log().back(), "destroy A");
  EXPECT_EQ(traceLines().back(), "0 scene.remove A");
  EXPECT_FALSE(scenes.isLoaded("A"));
  // The weak pointer has expired, so neither the manager nor the stage holds the view any longer.
  EXPECT_EQ(view("A"), nullptr);
  EXPECT_EQ(scenes.current(), "B");

  scenes.remove("B");
  EXPECT_EQ(log().back(), "destroy B");
  // Removing the current scene puts nothing in its place; the current name becomes empty.
  EXPECT_EQ(scenes.current(), "");
  EXPECT_EQ(view("B"), nullptr);
  EXPECT_THAT(stage.scenes().children(), IsEmpty());

  rec.log.clear();
  scenes.request("B");
  EXPECT_THAT(log(), ElementsAre("load B", "create B", "enter B"));
}

TEST_F(SceneManagerTest, RemovingASceneThatIsNotLoadedDoesNothing) {
  scenes.request("A");
  const auto before = traceOut.str();
  // C is registered but not loaded, which is harmless. A name that was never registered throws
  // instead.
  scenes.remove("C");
  EXPECT_EQ(traceOut.str(), before);
  EXPECT_THAT(log(), ElementsAre("load A", "create A", "enter A"));
}

TEST_F(SceneManagerTest, RemovingTheSceneFadingOutLetsTheFadeCarryOn) {
  scenes.request("A");
  scenes.request("B", Fade{Millis{1000}});
  scheduler.advanceTo(Millis{250});
  scenes.remove("A");
  EXPECT_EQ(view("A"), nullptr);
  // A was still the current scene during the fade, so its removal leaves the name empty until B is
  // entered.
  EXPECT_EQ(scenes.current(), "");
  EXPECT_TRUE(scenes.inTransition());

  scheduler.advanceTo(Millis{750});
  // (750 - 500) / 500 = 0.5, the same value as if A were still there: the removal does not shift
  // the fade's timing.
  EXPECT_DOUBLE_EQ(liveView("B")->alpha(), 0.5);
  scheduler.advanceTo(Millis{1000});
  EXPECT_THAT(log(), ElementsAre("load A", "create A", "enter A", "exit A", "load B", "create B",
                                 "destroy A", "enter B"));
  EXPECT_EQ(scenes.current(), "B");
  EXPECT_FALSE(scenes.inTransition());
}

TEST_F(SceneManagerTest, RemovingTheTargetEndsTheTransitionWithoutEnteringIt) {
  scenes.request("A");
  scenes.request("B", Fade{Millis{1000}});
  // In the second half of the fade, when the old view is already fully out and the target is
  // coming in.
  scheduler.advanceTo(Millis{600});
  scenes.request("C");  // waits for the transition
  scheduler.advanceTo(Millis{750});
  rec.log.clear();

  // Ending the transition also releases the waiting request, so C is loaded and entered before
  // this call returns.
  scenes.remove("B");
  EXPECT_EQ(view("B"), nullptr);
  EXPECT_FALSE(scenes.inTransition());
  EXPECT_FALSE(liveView("A")->isVisible());
  // There is no "exit A" here: A ran its exit when the fade began and is not brought back.
  EXPECT_THAT(log(), ElementsAre("destroy B", "load C", "create C", "enter C"));
  EXPECT_EQ(scenes.current(), "C");

  // Well past the time at which the fade would have ended, to show that its remains do not enter
  // B.
  scheduler.advanceTo(Millis{5000});
  EXPECT_THAT(log(), Not(Contains("enter B")));
}

TEST_F(SceneManagerTest, RequestForTheCurrentSceneOrTheTransitionTargetChangesNothing) {
  scenes.request("A");
  scenes.request("A");
  scenes.request("A", Fade{Millis{300}});
  scenes.request("B", Fade{Millis{1000}});
  scheduler.advanceTo(Millis{400});
  scenes.request("B");
  scenes.request("B", Fade{Millis{200}});
  scheduler.advanceTo(Millis{5000});

  EXPECT_THAT(log(), ElementsAre("load A", "create A", "enter A", "exit A", "load B", "create B",
                                 "enter B"));
  // Requests that change nothing are still traced, each with its fade, so the trace holds more
  // requests than entries.
  EXPECT_THAT(
      traceLines(),
      ElementsAre("0 scene.request A", "0 scene.load A", "0 scene.create A", "0 scene.enter A",
                  "0 scene.request A", "0 scene.request A fade 300", "0 scene.request B fade 1000",
                  "0 scene.exit A", "0 scene.load B", "0 scene.create B", "400 scene.request B",
                  "400 scene.request B fade 200", "1000 scene.enter B"));
}

TEST_F(SceneManagerTest, RequestsDuringATransitionApplyInOrderWhenItEnds) {
  scenes.request("A");
  scenes.request("B", Fade{Millis{1000}});
  scheduler.advanceTo(Millis{300});
  // Both requests wait in a queue. The later one does not replace the earlier, so C is entered
  // even though A follows straight after.
  scenes.request("C");
  scenes.request("A", Fade{Millis{100}});
  scheduler.advanceTo(Millis{999});
  EXPECT_THAT(log(), Not(Contains("load C")));

  rec.log.clear();
  scheduler.advanceTo(Millis{1000});
  // The queue runs on until a request starts a fade of its own. A is already loaded, so its fade
  // begins with just "exit C".
  EXPECT_THAT(log(), ElementsAre("enter B", "exit B", "load C", "create C", "enter C", "exit C"));
  EXPECT_TRUE(scenes.inTransition());
  // The 100 ms fade starts when the first one ends at 1000, not when it was requested at 300.
  scheduler.advanceTo(Millis{1100});
  EXPECT_EQ(log().back(), "enter A");
  EXPECT_EQ(scenes.current(), "A");
}

TEST_F(SceneManagerTest, RequestsMadeInAHookApplyAfterItReturnsInOrder) {
  hooks("A").enter = [&](Group&) {
    scenes.request("B");
    scenes.request("C");
  };
  scenes.request("A");
  // "enter A done" comes before "exit A": the manager never starts the next change while a hook is
  // still running.
  EXPECT_THAT(log(),
              ElementsAre("load A", "create A", "enter A", "enter A done", "exit A", "load B",
                          "create B", "enter B", "exit B", "load C", "create C", "enter C"));
}

TEST_F(SceneManagerTest, CreateThatRemovesTheSceneFadingOutTakesEffectAfterItReturns) {
  hooks("B").create = [&](Group&) { scenes.remove("A"); };
  scenes.request("A");
  scenes.request("B", Fade{Millis{1000}});
  // The removal waits for create to return, and the fade then goes on without the old view.
  EXPECT_THAT(log(), ElementsAre("load A", "create A", "enter A", "exit A", "load B", "create B",
                                 "create B done", "destroy A"));
  EXPECT_TRUE(scenes.inTransition());
  scheduler.advanceTo(Millis{1000});
  EXPECT_EQ(log().back(), "enter B");
  EXPECT_EQ(scenes.current(), "B");
}

TEST_F(SceneManagerTest, RemovalAndRequestInATimerApplyAfterItInTheOrderMade) {
  scenes.request("A");
  scheduler.after(Millis{10}, [&] {
    scenes.remove("A");
    scenes.request("B");
    // Marks the end of the callback, so the log shows that neither the removal nor the request
    // acted inside it.
    rec.log.push_back("timer done");
  });
  rec.log.clear();
  scheduler.advanceTo(Millis{10});
  // Removed first, so nothing was current to exit.
  EXPECT_THAT(log(), ElementsAre("timer done", "destroy A", "load B", "create B", "enter B"));
}

TEST_F(SceneManagerTest, SceneRemovingItselfInAHookOutlivesTheHook) {
  hooks("A").enter = [&](Group& view) {
    scenes.remove("A");
    // Uses the view after asking for its removal, which holds because the scene and view are kept
    // until the hook has returned.
    view.setName("still usable");
  };
  scenes.request("A");
  // Removal does not run the exit hook, even for the scene that is current.
  EXPECT_THAT(log(), ElementsAre("load A", "create A", "enter A", "enter A done", "destroy A"));
  EXPECT_EQ(scenes.current(), "");
}

// The end of a run: every scene goes at once, mid-fade, with no hooks and no trace, and what
// was still pending never acts.
TEST_F(SceneManagerTest, UnloadAllDestroysEveryLoadedSceneSilentlyAndDropsWhatWasPending) {
  scenes.request("A");
  scenes.request("B", Fade{Millis{500}});
  scheduler.advanceTo(Millis{100});
  scenes.request("C");  // waits for the fade to end
  // Snapshot for the comparisons below, since unloading must not add a line to the trace.
  const std::string traced = traceOut.str();
  rec.log.clear();

  scenes.unloadAll();
  EXPECT_THAT(log(), ElementsAre("destroy A", "destroy B"));
  EXPECT_THAT(stage.scenes().children(), IsEmpty());
  EXPECT_EQ(scenes.current(), "");
  EXPECT_FALSE(scenes.inTransition());
  EXPECT_FALSE(scenes.isLoaded("A"));

  scheduler.advanceTo(Millis{1000});  // the fade's tweens and the waiting request are inert
  EXPECT_THAT(log(), ElementsAre("destroy A", "destroy B"));
  EXPECT_EQ(traceOut.str(), traced);

  scenes.request("A");  // and the manager works as before
  EXPECT_THAT(log(), ElementsAre("destroy A", "destroy B", "load A", "create A", "enter A"));
}

TEST_F(SceneManagerTest, ManagerDestroyedMidFadeReleasesItsScenesAndTheFadeStops) {
  // Has its own recorder, declared before the manager so that it is still there when the scene
  // logs its destruction.
  Recorder other;
  auto manager = std::make_unique<platform::SceneManager>(stage, scheduler, deferred, trace);
  addRecordingScenes(*manager, other, {"X"});
  manager->request("X", Fade{Millis{500}});
  // Destroys the manager while its fade tweens are still in the scheduler, which belongs to the
  // fixture and lives on.
  manager.reset();
  EXPECT_THAT(stage.scenes().children(), IsEmpty());
  scheduler.advanceTo(Millis{1000});  // the dead manager's fade does nothing
  EXPECT_THAT(other.log, ElementsAre("load X", "create X", "destroy X"));
}

TEST_F(SceneManagerTest, ManagerDestroyedInsideACallbackDropsWhatItHadDeferred) {
  Recorder other;
  auto manager = std::make_unique<platform::SceneManager>(stage, scheduler, deferred, trace);
  addRecordingScenes(*manager, other, {"X"});
  scheduler.after(Millis{10}, [&] {
    // Inside a timer the request is only deferred. The manager is gone before it can be applied,
    // so the empty log means that X was never even made.
    manager->request("X");
    manager.reset();
  });
  scheduler.advanceTo(Millis{10});
  EXPECT_THAT(other.log, IsEmpty());
}

TEST_F(SceneManagerTest, BadRequestsAreRefusedWithoutChangingAnything) {
  EXPECT_THROW(scenes.request("nope"), std::invalid_argument);
  EXPECT_THROW(scenes.request("nope", Fade{Millis{10}}), std::invalid_argument);
  EXPECT_THROW(scenes.remove("nope"), std::invalid_argument);
  EXPECT_THROW(scenes.add("D", nullptr), std::invalid_argument);
  // A refused request leaves no trace line either, so the name is checked before anything is
  // written.
  EXPECT_EQ(traceOut.str(), "");
  // A factory that returns null can be registered; it fails when a request calls it, and the scene
  // then does not count as loaded.
  scenes.add("empty", [] { return std::unique_ptr<platform::Scene>{}; });
  EXPECT_THROW(scenes.request("empty"), std::logic_error);
  EXPECT_FALSE(scenes.isLoaded("empty"));
}

// A full-screen button that logs "tap NAME" when released on.
class ButtonScene : public platform::Scene {
 public:
  ButtonScene(std::string name, std::vector<std::string>& log)
      : name_(std::move(name)), log_(log) {}
  // The handler captures this, so it relies on the scene being alive for as long as the button can
  // be touched.
  void create(Group& view) override {
    auto button =
        view.addImageButton("button.png", {800, 1200}, [this](const platform::TouchEvent& e) {
          // A tap also brings a phase for the press; logging the end alone gives one entry per
          // tap.
          if (e.phase == platform::TouchPhase::Ended) {
            log_.push_back("tap " + name_);
          }
        });
    // Centred at 400, 600 with a size of 800 by 1200, the button covers the whole stage, so a tap
    // that is not logged was blocked and did not miss.
    button->setPosition(400, 600);
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(EngineTest, NoTouchReachesAnythingWhileASceneTransitionRuns) {
  const test_support::FixedFontMetrics metrics;
  platform::Engine engine{platform::DisplayConfig{}, metrics};
  EXPECT_EQ(engine.stage.contentSize().width, 800);
  EXPECT_EQ(engine.stage.contentSize().height, 1200);
  std::vector<std::string> log;
  // The name is copied into each factory because the loop variable ends with its pass.
  for (const std::string name : {"A", "B"}) {
    engine.scenes.add(name, [&, name] { return std::make_unique<ButtonScene>(name, log); });
  }
  const auto tap = [&] {
    engine.touches.press({400, 600});
    engine.touches.release({400, 600});
  };

  engine.scenes.request("A");
  tap();
  engine.scenes.request("B", Fade{Millis{1000}});
  // Taps in both halves of the fade: 0 and 400 while A goes out, 600 and 999 while B comes in.
  for (const int t : {0, 400, 600, 999}) {
    engine.scheduler.advanceTo(Millis{t});
    tap();
  }
  engine.scheduler.advanceTo(Millis{1000});
  tap();
  // Six taps leave two entries: one before the fade and one at 1000 ms, when it has just ended.
  EXPECT_THAT(log, ElementsAre("tap A", "tap B"));
}

}  // namespace
