/*
 * Plays a trivia game to its end in a test harness and checks the two panels laid over the result
 * screen: first the final score, then the request for a review. The fixture's tests reach that
 * point through finish(), which sets the score and opens the first panel. The panel's buttons
 * exist only after a further 4000 ms, so tests that press them advance the clock before looking
 * them up. Outcomes are read from the stage's overlay, the harness's trace, audio and URL records,
 * and the game state.
 */
#include "scenes/final_panels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/display_nodes.h"
#include "scenes/scene_names.h"
#include "scenes/scene_registry.h"
#include "support/game_harness.h"

namespace {

using platform::Group;
using platform::Point;
using platform::Text;
using test_support::GameHarness;
using Strings = std::vector<std::string>;

// The newline and the two spaces after it belong to the message: the panel test looks for a
// laid-out line that still begins with them. Both the grading test and the panel test compare
// against this one constant.
constexpr const char* kFullScore =
    "Thank you for playing, you are a real #1 fan, you knew all the questions!!!\n"
    "  The others are just faking it!!!";

// googletest builds a new fixture object for each test, so no harness is shared between tests.
// Within one test, a table of cases calls fresh() before finish(), so that panels, trace and audio
// records of one case cannot count towards the next.
class FinalPanelsTest : public ::testing::Test {
 protected:
  // An ASSERT returns from the function it stands in, so helpers that use one must return void,
  // and a failure here ends launch() but not its caller.
  void launch() { ASSERT_EQ(game().start(scenes::registerScenes), 0) << game().errors.str(); }

  // Ends a game of `numberCorrect` right answers: the result screen after question 50, its
  // next button released once the slide is done.
  void finish(int numberCorrect) {
    launch();
    game().engine.scenes.request(scenes::questionScene(50));  // which unloads the title
    app::GameState& state = game().ctx().state;
    // Confirms that the switch to question 50 took effect before the score is written; the final
    // panel belongs to the end of the last question.
    ASSERT_EQ(state.level, 50);
    state.isCorrect = numberCorrect > 0;
    // The stored count excludes the last answer, which the result screen adds when isCorrect is
    // set. For 40 right answers the state holds 39 and true, and the panel reads 40; for 0 it
    // holds 0 and false, and max() keeps the count from becoming -1.
    state.numberCorrect = std::max(numberCorrect - 1, 0);
    game().engine.scenes.request(scenes::kResultScene);
    game().advance(1000);
    ASSERT_TRUE(game().tap("answer1"));
    ASSERT_NE(resultGroup(), nullptr);
    // Starting and playing up to here leaves its own entries. Clearing them lets the tests compare
    // whole lists, such as exactly one scene request or no sound at all, against what happens on
    // the panels alone.
    game().trace.str("");
    game().audio.calls.clear();
  }

  // Searches the overlay's direct children whether or not they are visible, so a hidden panel is
  // found and null means it has been removed. The cast is unchecked: the name passed must be that
  // of a Group.
  std::shared_ptr<Group> panel(const char* name) const {
    for (const auto& child : game().engine.stage.overlay().children())
      if (child->name() == name) return std::static_pointer_cast<Group>(child);
    return nullptr;
  }
  std::shared_ptr<Group> resultGroup() const { return panel("result_group"); }
  std::shared_ptr<Group> rewardGroup() const { return panel("reward_group"); }

  // Keeps the group's child order, which the tests use as top to bottom, and skips children that
  // are not Text, such as the backing and the buttons. The pointers do not own the texts, so the
  // group must outlive the result.
  static std::vector<const Text*> texts(const Group& group) {
    std::vector<const Text*> found;
    for (const auto& child : group.children())
      if (const auto* text = dynamic_cast<const Text*>(child.get())) found.push_back(text);
    return found;
  }
  void touch(Point p) {
    game().engine.touches.press(p);
    game().engine.touches.release(p);
  }
  // Bounds give the top left corner and the size: a box at x 250 that is 300 wide has its centre
  // at x 400.
  static Point centreOf(const platform::DisplayObject& o) {
    const auto b = o.contentBounds();
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  // Whether each of the objects' bounds lie inside the panel's backing.
  static void expectInsideBacking(const Group& group) {
    // The backing must be the group's first child, and the group must not be empty. The loop also
    // compares the backing with itself, which passes because touching the edges is allowed.
    const auto backing = group.children().front()->contentBounds();
    for (const auto& child : group.children()) {
      const auto b = child->contentBounds();
      EXPECT_GE(b.y, backing.y) << child->name();
      EXPECT_LE(b.y + b.height, backing.y + backing.height) << child->name();
      EXPECT_GE(b.x, backing.x) << child->name();
      EXPECT_LE(b.x + b.width, backing.x + backing.width) << child->name();
    }
  }

  // Each named button is drawn at its size and takes touches over a full finger's height,
  // 98 units, and no other control in the group takes touches there: its label passes them on.
  void expectFingerTall(const Group& group,
                        const std::vector<std::pair<std::string, platform::Size>>& buttons) {
    for (const auto& [name, drawn] : buttons) {
      SCOPED_TRACE(name);
      const auto button = game().engine.stage.findShown(name);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->contentBounds().width, drawn.width);
      EXPECT_EQ(button->contentBounds().height, drawn.height);
      const auto area = button->touchBounds();
      EXPECT_GE(area.height, 98);
      const Point c = centreOf(*button);
      // Probes half a unit inside the top and bottom edges: for an area from y 1000 that is 98
      // tall, at 1000.5 and 1097.5. The hit must be the button itself, so anything else answering
      // there fails the check.
      for (const double y : {area.y + 0.5, area.y + area.height - 0.5})
        EXPECT_EQ(game().engine.stage.hitTest({c.x, y}), button) << "at y " << y;
      for (const auto& other : group.children()) {
        // The button's own label, found by the name plus "Text", is left out because it lies over
        // the button on purpose.
        if (other == button || other->name() == name + "Text" || !other->takesTouches()) continue;
        const auto b = other->touchBounds();
        // The comparisons are strict, so two touch areas that share only an edge do not overlap.
        const bool overlap = b.x < area.x + area.width && area.x < b.x + b.width &&
                             b.y < area.y + area.height && area.y < b.y + b.height;
        EXPECT_FALSE(overlap) << "overlaps " << other->name();
      }
    }
  }

  GameHarness& game() const { return *game_; }
  // A new game harness for the next case of a table.
  void fresh(platform::DisplayConfig config = {800, 1423, 1, false, 30}) {
    // The new harness is built before the old one is destroyed. References and plain pointers
    // taken from the old game are invalid after this call, so look objects up again.
    game_ = std::make_unique<GameHarness>(config);
  }

 private:
  std::unique_ptr<GameHarness> game_ = std::make_unique<GameHarness>();
};

// Tests both ends of each band, where an off-by-one would show: 49 and 40 share a message, 39
// falls to the next one, and 50 stands alone.
TEST(GradedMessageTest, ByNumberCorrect) {
  const std::pair<int, std::string> cases[] = {
      {50, kFullScore},
      {49, "Wonderful job, only got a few wrong, one of the best!"},
      {40, "Wonderful job, only got a few wrong, one of the best!"},
      {39, "Great Job, you did very well!"},
      {30, "Great Job, you did very well!"},
      {29, "Not bad, Give it another try!!!"},
      {0, "Not bad, Give it another try!!!"}};
  for (const auto& [count, message] : cases)
    EXPECT_EQ(scenes::gradedMessage(count), message) << count;
}

// What the final panel shows, top to bottom, for a few final scores, on a screen with room for
// the full score's message in the test's font metrics (a short one sets the texts smaller).
TEST_F(FinalPanelsTest, FinalPanelShowsTheScoreAndItsMessage) {
  const std::pair<int, std::string> cases[] = {
      {50, kFullScore},
      {40, "Wonderful job, only got a few wrong, one of the best!"},
      {0, "Not bad, Give it another try!!!"}};
  for (const auto& [count, message] : cases) {
    SCOPED_TRACE(count);
    const int h = 1600;
    fresh({800, h, 1, false, 30});
    finish(count);
    const auto group = resultGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->children().empty());
    const auto backing =
        std::dynamic_pointer_cast<platform::RoundedRect>(group->children().front());
    ASSERT_NE(backing, nullptr);
    // On a width of 800 the backing is about 727.3 wide, from roughly 36.4 to 763.6, which leaves
    // room for texts wrapped at 650 and centred on 400.
    EXPECT_DOUBLE_EQ(backing->scaledSize().width, 800 / 1.1);
    EXPECT_DOUBLE_EQ(backing->scaledSize().height, h - 40);
    EXPECT_DOUBLE_EQ(backing->radius(), 25);
    EXPECT_EQ(backing->tint(), platform::kBlack);
    EXPECT_DOUBLE_EQ(backing->alpha(), 1) << "opaque";
    EXPECT_DOUBLE_EQ(backing->x(), 400);
    EXPECT_DOUBLE_EQ(backing->y(), h / 2.0);

    const auto shown = texts(*group);
    // Must stop the test on a mismatch, since the loop below indexes four texts.
    ASSERT_EQ(shown.size(), 4u);
    const std::string line = std::to_string(count) + " /50 Correct";
    const std::tuple<std::string, double, double, std::string> expected[] = {
        {"Final Score", 95, 650, ""},
        {line, 85, 0, "myText"},
        {message, 62, 650, ""},
        {"Thank you for playing. If you enjoyed my trivia game, can you please help out by "
         "downloading and playing a free game from our sponsor pool. It really makes a "
         "difference!",
         50, 650, ""}};
    for (std::size_t i = 0; i < 4; ++i) {
      const auto& [text, size, wrap, name] = expected[i];
      EXPECT_EQ(shown[i]->text(), text);
      EXPECT_EQ(shown[i]->fontSize(), size) << text;
      EXPECT_EQ(shown[i]->wrapWidth(), wrap) << text;
      EXPECT_EQ(shown[i]->name(), name) << text;
      EXPECT_EQ(shown[i]->font(), "marker felt") << text;
      EXPECT_DOUBLE_EQ(shown[i]->x(), 400) << text;
      if (i > 0) {
        // The top of each text must lie strictly below the bottom of the one before, whatever
        // number of lines the message wraps to.
        EXPECT_GT(shown[i]->top(), shown[i - 1]->top() + shown[i - 1]->scaledSize().height);
      }
    }
    if (count == 50) {
      const auto& lines = shown[2]->lines();
      // Wrapping decides how many lines come before this one, so it is searched for and not
      // expected at a fixed index.
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("  The others");
      })) << "the second line keeps its two spaces";
    }
    expectInsideBacking(*group);
    ASSERT_NE(rewardGroup(), nullptr);
    EXPECT_FALSE(rewardGroup()->isVisible()) << "the review panel waits hidden";
  }
}

// For 4000 ms nothing responds: the panel has no buttons and the next button stays disabled.
TEST_F(FinalPanelsTest, NoTouchHasAnEffectForFourSeconds) {
  finish(31);
  game().advance(3999);
  // The grid steps of 60 across and 40 down are smaller than the smallest button, 200 by 50, so a
  // button present anywhere in the panel would be touched at least once.
  for (double y = 10; y < 1423; y += 40)
    for (double x = 10; x < 800; x += 60) touch({x, y});
  EXPECT_TRUE(game().traceEvents("scene.request").empty());
  EXPECT_TRUE(game().traceEvents("ad.show").empty());
  EXPECT_TRUE(game().system.urls.empty());
  EXPECT_TRUE(game().audio.calls.empty());
  EXPECT_EQ(game().engine.stage.findShown("yes"), nullptr);
  // The two children are the result panel and the review panel, which is already built but hidden.
  EXPECT_EQ(game().engine.stage.overlay().children().size(), 2u);
  Strings touched = game().traceEvents("touch");
  EXPECT_TRUE(std::all_of(touched.begin(), touched.end(),
                          [](const std::string& t) { return t.ends_with("-> none"); }));

  // Completes exactly 4000 ms since finish() opened the panel, so together with the 3999 above it
  // pins the moment the buttons appear.
  game().advance(1);
  const auto yes = game().engine.stage.findShown("yes");
  const auto no = game().engine.stage.findShown("no");
  ASSERT_NE(yes, nullptr);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(yes->parent(), resultGroup().get());
  EXPECT_DOUBLE_EQ(yes->scaledSize().width, 300);
  EXPECT_DOUBLE_EQ(yes->scaledSize().height, 80);
  EXPECT_DOUBLE_EQ(no->scaledSize().width, 200);
  EXPECT_DOUBLE_EQ(no->scaledSize().height, 50);
  EXPECT_LT(yes->y(), no->y()) << "\"no\" near the bottom edge";
  const auto yesText = std::dynamic_pointer_cast<Text>(game().engine.stage.findShown("yesText"));
  const auto noText = std::dynamic_pointer_cast<Text>(game().engine.stage.findShown("noText"));
  ASSERT_NE(yesText, nullptr);
  ASSERT_NE(noText, nullptr);
  EXPECT_EQ(yesText->text(), "yes");
  EXPECT_EQ(yesText->fontSize(), 65);
  EXPECT_EQ(yesText->tint(), (platform::Color{0.2, 0.5, 0}));
  EXPECT_EQ(noText->text(), "no");
  EXPECT_EQ(noText->fontSize(), 55);
  EXPECT_EQ(noText->tint(), (platform::Color{1, 0, 0}));
  expectInsideBacking(*resultGroup());
}

// The countdown belongs to the panel, not to the result screen underneath.
TEST_F(FinalPanelsTest, ButtonsAppearEvenIfTheResultScreenIsGone) {
  finish(12);
  // Removing the scene would also end a timer tied to it; the buttons must still arrive on time.
  game().engine.scenes.remove(scenes::kResultScene);
  game().advance(4000);
  EXPECT_NE(game().engine.stage.findShown("yes"), nullptr);
}

// "yes" and "no" lead to the same review panel; only "yes" shows an advert. They act on the
// release, over the button or its label, and play no sound.
TEST_F(FinalPanelsTest, YesAndNoOpenTheReviewPanel) {
  struct Case {
    std::string target;
    long adverts;
  };
  const Case cases[] = {{"yes", 1}, {"yesText", 1}, {"no", 0}, {"noText", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    fresh();
    finish(45);
    game().advance(4000);
    const auto object = game().engine.stage.findShown(c.target);
    ASSERT_NE(object, nullptr);
    game().engine.touches.press(centreOf(*object));
    EXPECT_NE(resultGroup(), nullptr) << "nothing happens on the press";
    game().engine.touches.release(centreOf(*object));

    EXPECT_EQ(resultGroup(), nullptr);
    ASSERT_NE(rewardGroup(), nullptr);
    EXPECT_TRUE(rewardGroup()->isShown());
    // The result panel has been removed, not just hidden, so only the review panel is left.
    EXPECT_EQ(game().engine.stage.overlay().children().size(), 1u);
    EXPECT_EQ(static_cast<long>(game().traceEvents("ad.show").size()), c.adverts);
    EXPECT_TRUE(game().audio.calls.empty());
    EXPECT_TRUE(game().traceEvents("scene.request").empty());
    EXPECT_EQ(game().engine.scenes.current(), scenes::kResultScene);
  }
}

// Released off the button, a touch does nothing; released on the button after a press on its
// label, it counts.
TEST_F(FinalPanelsTest, ALabelTakesTouchesAsItsButton) {
  finish(45);
  game().advance(4000);
  const auto yes = game().engine.stage.findShown("yes");
  ASSERT_NE(yes, nullptr);
  game().engine.touches.press(centreOf(*yes));
  // This point is well above the button, so the release misses it and the panel stays for the
  // second half of the test.
  game().engine.touches.release({400, 300});
  EXPECT_NE(resultGroup(), nullptr);

  const auto b = yes->contentBounds();
  game().engine.touches.press(centreOf(*game().shownObject("yesText")));
  // Three units in from the button's corner, so the press on the label and the release on the
  // button fall on different spots.
  game().engine.touches.release({b.x + 3, b.y + 3});
  EXPECT_EQ(resultGroup(), nullptr);
  EXPECT_EQ(game().traceEvents("ad.show").size(), 1u);
}

// A touch the system takes away (the game sent to the background) is no release, with the
// finger on a button or on its label.
TEST_F(FinalPanelsTest, ATouchTheSystemCancelsDoesNothing) {
  struct Case {
    std::string target;
    bool onReviewPanel;
  };
  // Names are case-sensitive: "no" is on the result panel and "No" on the review panel.
  const Case cases[] = {{"yes", false},    {"yesText", false}, {"no", false},
                        {"noText", false}, {"No", true},       {"NoText", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    fresh();
    finish(45);
    game().advance(4000);
    if (c.onReviewPanel) {
      // Goes through "no" because "yes" would record an advert and break the check below that none
      // was shown.
      ASSERT_TRUE(game().tap("no"));
    }
    const auto object = game().engine.stage.findShown(c.target);
    ASSERT_NE(object, nullptr);
    game().engine.touches.press(centreOf(*object));
    game().engine.touches.cancel();
    // Gives any delayed effect of the cancelled touch time to show.
    game().advance(1000);

    EXPECT_EQ(resultGroup() != nullptr, !c.onReviewPanel);
    if (c.onReviewPanel) {
      EXPECT_TRUE(rewardGroup()->isShown());
    }
    EXPECT_TRUE(game().traceEvents("ad.show").empty());
    EXPECT_TRUE(game().traceEvents("scene.request").empty());
  }
}

// On the base content area, where the buttons stand closest, and on a tall one.
TEST_F(FinalPanelsTest, SmallButtonsTakeTouchesAFingerTallAndDrawAsBefore) {
  for (const int h : {1200, 1423}) {
    SCOPED_TRACE(h);
    fresh({800, h, 1, false, 30});
    finish(45);
    game().advance(4000);
    expectFingerTall(*resultGroup(), {{"yes", {300, 80}}, {"no", {200, 50}}});
    // The review panel is measured only once it is shown, because findShown() has to find its
    // buttons.
    ASSERT_TRUE(game().tap("no"));
    expectFingerTall(*rewardGroup(), {{"reviewButton", {420, 100}}, {"No", {200, 75}}});
  }
}

TEST_F(FinalPanelsTest, ReviewPanelContents) {
  finish(20);
  game().advance(4000);
  ASSERT_TRUE(game().tap("no"));
  const auto group = rewardGroup();
  ASSERT_NE(group, nullptr);
  const auto shown = texts(*group);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->text(),
            "Thank you for playing. If you enjoyed my trivia game, please leave a nice review in "
            "the Google Play store.");
  EXPECT_EQ(shown[0]->fontSize(), 60);
  EXPECT_EQ(shown[0]->wrapWidth(), 650);
  EXPECT_EQ(shown[0]->font(), "marker felt");
  EXPECT_EQ(shown[1]->text(), "No");
  EXPECT_EQ(shown[1]->fontSize(), 35);
  EXPECT_EQ(shown[1]->tint(), (platform::Color{1, 0, 0}));

  const auto review =
      std::dynamic_pointer_cast<platform::Image>(game().engine.stage.findShown("reviewButton"));
  const auto no = std::dynamic_pointer_cast<platform::Image>(game().engine.stage.findShown("No"));
  ASSERT_NE(review, nullptr);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(review->file(), "review-button.png");
  EXPECT_DOUBLE_EQ(review->scaledSize().width, 420);
  EXPECT_DOUBLE_EQ(review->scaledSize().height, 100);
  EXPECT_EQ(no->file(), "template.png");
  EXPECT_DOUBLE_EQ(no->scaledSize().width, 200);
  EXPECT_DOUBLE_EQ(no->scaledSize().height, 75);
  EXPECT_LT(shown[0]->y(), review->y());
  EXPECT_LT(review->y(), no->y());
  expectInsideBacking(*group);
}

// On every platform the review button opens the Android page, once per touch, and leaves the
// panel as it was.
TEST_F(FinalPanelsTest, ReviewButtonOpensTheAndroidPageOnEveryPlatform) {
  // Set before finish() starts the game, so start-up code also sees this platform.
  game().system.name = "iPhone OS";
  game().system.version = "7.0";
  finish(33);
  game().advance(4000);
  ASSERT_TRUE(game().tap("yes"));
  ASSERT_TRUE(game().tap("reviewButton"));
  ASSERT_TRUE(game().tap("reviewButton"));
  // Parentheses make a list of two equal links, one for each tap; a third opening or a different
  // link would fail.
  EXPECT_EQ(game().system.urls, Strings(2, game().ctx().storeLinks.android));
  EXPECT_EQ(game().system.urls[0],
            "https://" + game().ctx().settings.androidStoreHost +
                "/store/apps/details?id=" + game().ctx().settings.googleAppID);
  ASSERT_NE(rewardGroup(), nullptr);
  EXPECT_TRUE(rewardGroup()->isShown());
  EXPECT_TRUE(game().audio.calls.empty());
  EXPECT_TRUE(game().traceEvents("scene.request").empty());
}

// "No" asks for the title and takes the review panel away at once; the title's load starts
// the next count.
TEST_F(FinalPanelsTest, NoLeadsBackToTheTitleWithNoPanelLeft) {
  finish(37);
  game().advance(4000);
  ASSERT_TRUE(game().tap("no"));
  ASSERT_TRUE(game().tap("No"));
  EXPECT_EQ(game().traceEvents("scene.request"), Strings{"start fade 500"});
  // Checked before the clock moves, so the panel must go with the tap and not at the end of the
  // 500 ms fade.
  EXPECT_TRUE(game().engine.stage.overlay().children().empty());
  EXPECT_TRUE(game().audio.calls.empty() || game().audio.calls == (Strings{"rewind 16", "stop 16"}))
      << "only the result screen's exit touches the sound";
  game().advance(500);
  EXPECT_EQ(game().engine.scenes.current(), scenes::kTitleScene);
  // finish() left at least 36 here, so a zero shows that loading the title has reset the count.
  EXPECT_EQ(game().ctx().state.numberCorrect, 0);
  EXPECT_TRUE(game().ctx().state.isCorrect);
  EXPECT_TRUE(game().engine.stage.overlay().children().empty());
}

}  // namespace
