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
  Screen() {
    auto bg = stage.scenes().addImage("bg.png", Size{720, 1280});
    bg->setPosition(360, 640);
    addText(stage.scenes(), "Which one?", 360, 200);
    first = addButton(stage.scenes(), "answer1", 600);
    addText(stage.scenes(), "Left", 360, 600);
    second = addButton(stage.scenes(), "answer2", 800);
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

  std::shared_ptr<ImageButton> addButton(Group& group, const std::string& name, double y) {
    auto button = group.addImageButton("b.png", Size{600, 100}, [](const TouchEvent&) {});
    button->setName(name);
    button->setPosition(360, y);
    return button;
  }

  std::vector<std::string> targets() const {
    std::vector<std::string> out;
    for (const auto& t : platform::summarize(stage).targets) out.push_back(t.name + ":" + t.label);
    return out;
  }

  test_support::FixedFontMetrics metrics;
  platform::Stage stage{{720, 1280}, metrics};
  std::shared_ptr<ImageButton> first, second;
};

class StageSummaryTest : public ::testing::Test, public Screen {};

TEST_F(StageSummaryTest, TextsInDrawingOrderAndButtonsWithTheirWords) {
  const auto summary = platform::summarize(stage);
  EXPECT_THAT(summary.texts, ElementsAre("Which one?", "Left", "Right"));
  EXPECT_THAT(targets(), ElementsAre("answer1:Left", "answer2:Right"));
  EXPECT_EQ(summary.targets[1].centre.x, 360);
  EXPECT_EQ(summary.targets[1].centre.y, 800);
}

TEST_F(StageSummaryTest, OnlyWhatATapWouldReach) {
  struct Case {
    const char* what;
    void (*change)(Screen&);
  };
  const Case cases[] = {
      {"disabled (a button mid-slide)", [](Screen& t) { t.second->setEnabled(false); }},
      {"hidden", [](Screen& t) { t.second->setVisible(false); }},
      {"removed", [](Screen& t) { t.second->remove(); }},
      {"without a name", [](Screen& t) { t.second->setName(""); }},
      {"covered by a panel that takes touches",
       [](Screen& t) {
         auto panel = t.stage.overlay().addRoundedRect(Size{700, 150}, 10);
         panel->setPosition(360, 800);
         panel->setTouchHandler([](const TouchEvent&) {});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen fresh;
    c.change(fresh);
    EXPECT_THAT(fresh.targets(), ElementsAre("answer1:Left"));
  }
}

TEST_F(StageSummaryTest, AnOpaquePanelHidesWhatIsUnderItAndAShadeDoesNot) {
  auto shade = stage.scenes().addRoundedRect(Size{720, 1280}, 0);
  shade->setPosition(360, 640);
  shade->setAlpha(0.7);
  addText(stage.scenes(), "WRONG!", 360, 400);
  EXPECT_THAT(platform::summarize(stage).texts,
              ElementsAre("Which one?", "Left", "Right", "WRONG!"));
  // A shade takes no touches: the buttons under it still do.
  EXPECT_THAT(targets(), ElementsAre("answer1:Left", "answer2:Right"));

  auto panel = stage.overlay().addGroup();
  auto backing = panel->addRoundedRect(Size{700, 1200}, 25);
  backing->setPosition(360, 640);
  addText(*panel, "Final Score", 360, 100);
  EXPECT_THAT(platform::summarize(stage).texts, ElementsAre("Final Score"));
  panel->setAlpha(0.01);  // fading in, not yet seen
  EXPECT_THAT(platform::summarize(stage).texts,
              ElementsAre("Which one?", "Left", "Right", "WRONG!"));
}

TEST_F(StageSummaryTest, AWordThatTakesTouchesForItsButtonIsItsLabel) {
  auto panel = stage.overlay().addGroup();
  auto yes = addButton(*panel, "yes", 1100);
  auto word = addText(*panel, "yes", 360, 1100);
  word->setName("yesText");
  word->setTouchHandler([](const TouchEvent&) {});
  const auto summary = platform::summarize(stage);
  EXPECT_THAT(targets(), ElementsAre("answer1:Left", "answer2:Right", "yes:yes"));
  EXPECT_TRUE(platform::reaches(stage, summary.targets[2]));

  yes->setEnabled(false);
  EXPECT_FALSE(platform::reaches(stage, summary.targets[2]));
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
  stage.scenes().addText(TextOptions{.text = "Which one is it?",
                                     .font = "f",
                                     .size = 40,
                                     .wrapWidth = 200,
                                     .position = {360, 200},
                                     .color = platform::kWhite,
                                     .outline = {},
                                     .name = "question"});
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
