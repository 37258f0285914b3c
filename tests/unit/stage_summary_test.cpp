/*
 * Checks platform::summarize, which turns a stage into what a reader or a tapping player would
 * find: texts in drawing order, targets with a name and a centre, and each text's lines as laid
 * out. Most tests start from the same small screen, change one thing about it and summarize again,
 * since a summary describes the stage only at the moment it is taken. Two companions are checked
 * with it: reaches asks whether a target from a summary can still be tapped, and samePanels
 * whether two summaries had the same overlay groups showing.
 */
#include "platform/display/stage_summary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_nodes.h"
#include "platform/display/stage.h"
#include "support/fixed_font_metrics.h"

namespace {

using platform::Group;
using platform::ImageButton;
using platform::Size;
using platform::TextOptions;
using platform::TouchEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A question-like screen: a backdrop, a line of text, two buttons with their words over them.
struct Screen {
  // Each label is added after its button and at the same point, so it is drawn over the button.
  // The expected lists below rely on this order. The buttons are 100 tall and centred on 600 and
  // 800, so they cover y 550 to 650 and 750 to 850.
  Screen() {
    auto bg = stage.scenes().addImage("bg.png", Size{720, 1280});
    bg->setPosition(360, 640);
    addText(stage.scenes(), "Which one?", 360, 200);
    first = addButton(stage.scenes(), "Left", 600);
    addText(stage.scenes(), "Left", 360, 600);
    second = addButton(stage.scenes(), "Right", 800);
    addText(stage.scenes(), "Right", 360, 800);
  }

  std::shared_ptr<platform::Text> addText(Group& group, const std::string& text, double x,
                                          double y) {
    return group.addText(TextOptions{.text = text,
                                     .font = "f",
                                     .size = 40,
                                     .position = {x, y},
                                     .color = platform::kWhite,
                                     .name = {}});
  }

  // A button is offered as a target only while it is actionable, so that is switched on here and
  // the tests switch it off again. The touch handler does nothing, because the tests ask what can
  // be reached and never press.
  std::shared_ptr<ImageButton> addButton(Group& group, const std::string& name, double y) {
    auto button = group.addImageButton("b.png", Size{600, 100}, [](const TouchEvent&) {});
    button->setAccessibleName(name);
    button->setActionable(true);
    button->setPosition(360, y);
    return button;
  }

  // Takes a new summary at every call, so it reflects changes made to the stage since the last
  // one.
  std::vector<std::string> targets() const {
    std::vector<std::string> out;
    for (const auto& t : platform::summarize(stage).targets) out.push_back(t.name);
    return out;
  }

  // Declared before the stage, which is built with it: members are initialised in this order and
  // destroyed in reverse, so the metrics outlive the stage.
  test_support::FixedFontMetrics metrics;
  platform::Stage stage{{720, 1280}, metrics};
  std::shared_ptr<ImageButton> first, second;
};

// Inheriting from Screen gives each test a newly built screen and lets it use stage, first and
// second directly.
class StageSummaryTest : public ::testing::Test, public Screen {};

TEST_F(StageSummaryTest, TextsInDrawingOrderAndTargetsByTheirNames) {
  const auto summary = platform::summarize(stage);
  EXPECT_THAT(summary.texts, ElementsAre("Which one?", "Left", "Right"));
  EXPECT_THAT(targets(), ElementsAre("Left", "Right"));
  EXPECT_EQ(summary.targets[1].centre.x, 360);
  EXPECT_EQ(summary.targets[1].centre.y, 800);
}

TEST_F(StageSummaryTest, OnlyWhatATapWouldReach) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below can capture nothing and get the screen to
    // change as their argument.
    void (*change)(Screen&);
  };
  const Case cases[] = {
      {"disabled (a button mid-slide)", [](Screen& t) { t.second->setEnabled(false); }},
      {"hidden", [](Screen& t) { t.second->setVisible(false); }},
      {"removed", [](Screen& t) { t.second->remove(); }},
      {"not to be acted on (a question decided)",
       [](Screen& t) { t.second->setActionable(false); }},
      {"in a hidden group",
       [](Screen& t) {
         // The button's own visible flag is left alone; being inside a hidden group must be enough
         // to drop it.
         auto group = t.stage.scenes().addGroup();
         group->insert(t.second);
         group->setVisible(false);
       }},
      {"covered by a panel that takes touches",
       [](Screen& t) {
         // Centred on 800 and 150 tall, the panel covers y 725 to 875: all of the Right button and
         // nothing of Left, which ends at 650. The touch handler matters, since a rectangle
         // without one lets taps through, as the shade in the next test does.
         auto panel = t.stage.overlay().addRoundedRect(Size{700, 150}, 10);
         panel->setPosition(360, 800);
         panel->setTouchHandler([](const TouchEvent&) {});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new screen for each case keeps one change from hiding the effect of the next; the
    // fixture's own screen is not used here.
    Screen fresh;
    c.change(fresh);
    EXPECT_THAT(fresh.targets(), ElementsAre("Left"));
  }
}

TEST_F(StageSummaryTest, AnOpaquePanelHidesWhatIsUnderItAndAShadeDoesNot) {
  auto shade = stage.scenes().addRoundedRect(Size{720, 1280}, 0);
  shade->setPosition(360, 640);
  shade->setAlpha(0.7);
  // Added after the shade and so drawn above it, while the three older texts lie beneath it. All
  // four are expected, at alpha 0.7 the shade hides nothing.
  addText(stage.scenes(), "WRONG!", 360, 400);
  EXPECT_THAT(platform::summarize(stage).texts,
              ElementsAre("Which one?", "Left", "Right", "WRONG!"));
  // A shade takes no touches: the buttons under it still do.
  EXPECT_THAT(targets(), ElementsAre("Left", "Right"));

  auto panel = stage.overlay().addGroup();
  // The backing covers x 10 to 710 and y 40 to 1240, so every scene text, at y 200 to 800, lies
  // under it. Final Score is added after the backing and stays readable on top.
  auto backing = panel->addRoundedRect(Size{700, 1200}, 25);
  backing->setPosition(360, 640);
  addText(*panel, "Final Score", 360, 100);
  EXPECT_THAT(platform::summarize(stage).texts, ElementsAre("Final Score"));
  // The alpha is set on the group, not on the backing, and it works both ways: the panel stops
  // hiding what is below and its own text is no longer told.
  panel->setAlpha(0.01);  // fading in, not yet seen
  EXPECT_THAT(platform::summarize(stage).texts,
              ElementsAre("Which one?", "Left", "Right", "WRONG!"));
}

TEST_F(StageSummaryTest, AButtonUnderAWordThatTakesTouchesForItIsReached) {
  auto panel = stage.overlay().addGroup();
  auto yes = addButton(*panel, "yes", 1100);
  auto word = addText(*panel, "yes", 360, 1100);
  // The word now lies over the button and takes the touches at its centre, yet the button must
  // still be offered.
  word->setTouchHandler([](const TouchEvent&) {});
  const auto summary = platform::summarize(stage);
  EXPECT_THAT(targets(), ElementsAre("Left", "Right", "yes"));
  EXPECT_TRUE(platform::reaches(stage, summary.targets[2]));

  // The target comes from the summary taken before this change, so reaches has to judge it against
  // the stage as it is now, not as it was.
  yes->setEnabled(false);
  EXPECT_FALSE(platform::reaches(stage, summary.targets[2]));
}

// A picture's words are told with the texts, where it is drawn; a button's are its name.
TEST_F(StageSummaryTest, APicturesWordsAreReadAndAButtonsAreItsName) {
  auto title = stage.scenes().addImage("title.png", Size{600, 300});
  // The picture covers y 150 to 450 and so lies over the question text at 200. That text is still
  // expected: unlike the opaque panel, an image does not hide the words under it.
  title->setPosition(360, 300);
  title->setAccessibleName("The Game");
  auto start = addButton(stage.scenes(), "Begin", 1000);
  EXPECT_THAT(platform::summarize(stage).texts,
              ElementsAre("Which one?", "Left", "Right", "The Game"));
  EXPECT_THAT(targets(), ElementsAre("Left", "Right", "Begin"));

  start->setActionable(false);  // a picture now: its words are read
  EXPECT_THAT(platform::summarize(stage).texts,
              ElementsAre("Which one?", "Left", "Right", "The Game", "Begin"));
  EXPECT_THAT(targets(), ElementsAre("Left", "Right"));
}

// A button named after its label, no longer to be acted on (the question decided), is read by
// that label alone, not twice; a picture whose label says something else keeps its name.
TEST_F(StageSummaryTest, AButtonNotToBeActedOnIsReadOnceByItsLabel) {
  first->setActionable(false);
  second->setActionable(false);
  EXPECT_THAT(platform::summarize(stage).texts, ElementsAre("Which one?", "Left", "Right"));

  auto badge = addButton(stage.scenes(), "Prize", 1000);
  // The label 3 differs from the name Prize, so both are read, the name first because the button
  // is drawn before its label.
  addText(stage.scenes(), "3", 360, 1000);
  badge->setActionable(false);
  EXPECT_THAT(platform::summarize(stage).texts,
              ElementsAre("Which one?", "Left", "Right", "Prize", "3"));
}

// The page reads a screen whole when another panel comes up over the same scene.
TEST_F(StageSummaryTest, PanelsAreTheSameOnlyWhileTheSameGroupsShow) {
  const auto bare = platform::summarize(stage);
  auto finalPanel = stage.overlay().addGroup();
  auto reviewPanel = stage.overlay().addGroup();
  // A hidden group does not count as a panel, so the next summary has finalPanel alone.
  reviewPanel->setVisible(false);
  // This local hides the fixture's button of the same name for the rest of the test.
  const auto first = platform::summarize(stage);
  EXPECT_FALSE(platform::samePanels(bare, first));
  EXPECT_TRUE(platform::samePanels(first, platform::summarize(stage)));
  addButton(*finalPanel, "yes", 1100);  // what a panel holds is not which panel it is
  EXPECT_TRUE(platform::samePanels(first, platform::summarize(stage)));

  reviewPanel->setVisible(true);
  finalPanel->remove();
  const auto second = platform::summarize(stage);
  EXPECT_FALSE(platform::samePanels(first, second));
  // One panel gone and another in its place: not the same, whatever the count.
  reviewPanel->remove();
  // One panel shows before and after this swap, so comparing counts would wrongly call them the
  // same; the identity of the groups has to decide.
  stage.overlay().addGroup();
  EXPECT_FALSE(platform::samePanels(second, platform::summarize(stage)));
}

TEST_F(StageSummaryTest, AnEmptyStageOffersNothing) {
  stage.scenes().removeChildren();
  const auto summary = platform::summarize(stage);
  EXPECT_THAT(summary.texts, IsEmpty());
  EXPECT_THAT(summary.targets, IsEmpty());
}

}  // namespace

// The lines are the layout's, for comparing one platform's breaks with another's: a wrapped
// text gives each of its lines, and a text without a name is "-".
TEST(StageSummary, GivesEachShownTextsLinesAsLaidOut) {
  test_support::FixedFontMetrics metrics;  // 20 units a character at size 40
  platform::Stage stage{{720, 1280}, metrics};
  // At 20 units a character the width of 200 holds ten. "Which one" takes 180 and fits, "Which one
  // is" would take 240, so the break falls before "is".
  stage.scenes().addText(TextOptions{.text = "Which one is it?",
                                     .font = "f",
                                     .size = 40,
                                     .wrapWidth = 200,
                                     .position = {360, 200},
                                     .color = platform::kWhite,
                                     .outline = {},
                                     .name = "question"});
  // With a wrap width of 0 the only break is the newline in the text itself.
  stage.scenes().addText(TextOptions{.text = "Left\nRight",
                                     .font = "f",
                                     .size = 40,
                                     .wrapWidth = 0,
                                     .position = {360, 600},
                                     .color = platform::kWhite,
                                     .outline = {},
                                     .name = {}});
  using Lines = std::pair<std::string, std::vector<std::string>>;
  EXPECT_THAT(
      platform::summarize(stage).lines,
      ElementsAre(Lines{"question", {"Which one", "is it?"}}, Lines{"-", {"Left", "Right"}}));
}
