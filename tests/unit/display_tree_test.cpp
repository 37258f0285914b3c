/*
 * Checks the tree of display objects under a stage: geometry, ownership, change tracking, hit
 * testing, text layout and image filters. Objects hang in groups below the stage's scenes or its
 * overlay, and position, scale, alpha and visibility take effect through the chain of parents.
 * Changes made on stage raise a revision number, which the tests read before and after. Text is
 * measured with fixed font metrics and written to a captured trace, so its sizes and trace lines
 * can be compared exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/display_nodes.h"
#include "platform/display/stage.h"
#include "platform/services/trace.h"
#include "platform/time/clock.h"
#include "support/fixed_font_metrics.h"
#include "support/trace_capture.h"

namespace {

using platform::DisplayObject;
using platform::Group;
using platform::Rect;
using platform::Size;

// The stage is given the metrics and the trace when it is built, so both must exist first: the
// trace comes with the base class, and metrics is declared above stage because members are
// initialised in declaration order.
class DisplayTreeTest : public ::testing::Test, public test_support::TraceCapture {
 protected:
  // A 100 x 50 image centred at (x, y) in `parent`, which need not be on the stage.
  std::shared_ptr<platform::Image> image(Group& parent, double x, double y, std::string name = {}) {
    // Made directly and then inserted, because addImage throws for a group that has no stage above
    // it, and several tests need images in loose groups.
    auto img = std::make_shared<platform::Image>("img.png", Size{100, 50});
    parent.insert(img);
    img->setPosition(x, y);
    img->setName(std::move(name));
    return img;
  }

  test_support::FixedFontMetrics metrics;
  platform::Stage stage{{720, 1280}, metrics, &trace};
};

platform::TextOptions textOptions(std::string text, std::string font, double size) {
  platform::TextOptions options;
  options.text = std::move(text);
  options.font = std::move(font);
  options.size = size;
  return options;
}

void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_DOUBLE_EQ(actual.x, expected.x);
  EXPECT_DOUBLE_EQ(actual.y, expected.y);
  EXPECT_DOUBLE_EQ(actual.width, expected.width);
  EXPECT_DOUBLE_EQ(actual.height, expected.height);
}

TEST_F(DisplayTreeTest, ScaleAccumulatesOnTheCurrentScale) {
  auto img = image(stage.scenes(), 0, 0);
  // Each call multiplies the scale already there: 1.2 * 1.2 * 1.2 = 1.728, and the later call
  // gives 1.728 * 0.5 = 0.864 across and 1.728 * 2 = 3.456 down. The tolerance covers 1.2 having
  // no exact binary form.
  for (int i = 0; i < 3; ++i) img->scale(1.2, 1.2);
  EXPECT_NEAR(img->xScale(), 1.728, 1e-12);
  EXPECT_NEAR(img->yScale(), 1.728, 1e-12);
  img->scale(0.5, 2);
  EXPECT_NEAR(img->xScale(), 0.864, 1e-12);
  EXPECT_NEAR(img->yScale(), 3.456, 1e-12);
}

TEST_F(DisplayTreeTest, EdgeSettersUseTheScaledSize) {
  auto img = image(stage.scenes(), 0, 0);
  img->setScale(2, 3);  // 200 x 150 on screen
  // A position is the object's centre, so an edge setter adds half the scaled size: 10 + 200 / 2 =
  // 110 and 20 + 150 / 2 = 95.
  img->setLeft(10);
  img->setTop(20);
  EXPECT_DOUBLE_EQ(img->x(), 110);
  EXPECT_DOUBLE_EQ(img->y(), 95);
  EXPECT_DOUBLE_EQ(img->left(), 10);
  EXPECT_DOUBLE_EQ(img->top(), 20);
  expectRect(img->contentBounds(), {10, 20, 200, 150});
}

TEST_F(DisplayTreeTest, BoundsFollowEveryAncestorsTransform) {
  auto outer = stage.scenes().addGroup();
  outer->setPosition(300, 400);
  auto inner = outer->addGroup();
  inner->setPosition(10, -20);
  inner->setScale(2, 2);
  auto img = image(*inner, 5, 5);
  // Centre: 300 + 10 + 2*5 = 320, 400 - 20 + 2*5 = 390; size 200 x 100.
  expectRect(img->contentBounds(), {220, 340, 200, 100});

  // Moving only the outermost group must show in the image's bounds at once. The centre becomes 10
  // + 2*5 = 20 and -20 + 2*5 = -10, so the corner is at 20 - 100 = -80 and -10 - 50 = -60.
  outer->setPosition(0, 0);
  expectRect(img->contentBounds(), {-80, -60, 200, 100});
}

TEST_F(DisplayTreeTest, MirroringScaleStillGivesAPositiveRectangle) {
  auto img = image(stage.scenes(), 50, 50);
  // Multiplying the width by the scale alone would give -100 and a left edge at 100. The rectangle
  // must still run from 0 to 100.
  img->setScale(-1, 1);
  expectRect(img->contentBounds(), {0, 25, 100, 50});
}

TEST_F(DisplayTreeTest, WorldAlphaMultipliesAncestors) {
  auto group = stage.scenes().addGroup();
  group->setAlpha(0.5);
  auto img = image(*group, 0, 0);
  img->setAlpha(0.4);
  EXPECT_DOUBLE_EQ(img->visibility().alpha, 0.2);
}

TEST_F(DisplayTreeTest, RemovedGroupTakesItsChildrenOffStage) {
  auto group = stage.scenes().addGroup();
  auto img = image(*group, 0, 0);
  // A weak pointer watches the image's lifetime without prolonging it.
  std::weak_ptr<DisplayObject> weakImg = img;
  ASSERT_TRUE(img->isOnStage());

  group->remove();
  EXPECT_FALSE(group->isOnStage());
  EXPECT_FALSE(img->isOnStage());
  EXPECT_FALSE(img->isShown());
  EXPECT_EQ(group->parent(), nullptr);
  // Removal cuts the link above the group and leaves the subtree below it whole, so the image
  // still has its parent though it is off the stage.
  EXPECT_EQ(img->parent(), group.get());

  img.reset();
  EXPECT_FALSE(weakImg.expired()) << "the detached group still owns it";
  group.reset();
  EXPECT_TRUE(weakImg.expired());
}

TEST_F(DisplayTreeTest, DyingGroupClearsTheParentOfChildrenHeldElsewhere) {
  auto group = std::make_shared<Group>();
  auto img = image(*group, 0, 0);
  // The group was never inserted anywhere, so this drops its last owner while the test still holds
  // the image. A child does not keep its parent alive, so the dying group has to clear the child's
  // parent pointer, or the pointer would dangle.
  group.reset();
  EXPECT_EQ(img->parent(), nullptr);
  EXPECT_FALSE(img->isOnStage());
  img->setPosition(1, 1);  // must not reach the dead group
}

TEST_F(DisplayTreeTest, RemoveAllDetachesEveryChild) {
  auto group = stage.scenes().addGroup();
  auto a = image(*group, 0, 0);
  auto b = image(*group, 0, 0);
  group->removeChildren();
  EXPECT_TRUE(group->children().empty());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_FALSE(a->isOnStage());
}

TEST_F(DisplayTreeTest, InsertMovesAnObjectFromItsOldGroup) {
  auto first = stage.scenes().addGroup();
  auto second = stage.scenes().addGroup();
  auto a = image(*first, 0, 0, "a");
  auto b = image(*second, 0, 0, "b");

  // An object has one parent at a time, so inserting it elsewhere also takes it out of its old
  // group.
  second->insert(a);
  EXPECT_TRUE(first->children().empty());
  ASSERT_EQ(second->children().size(), 2u);
  EXPECT_EQ(second->children().back(), a) << "inserted on top";
  EXPECT_EQ(a->parent(), second.get());

  // The order goes from b, a to a, b. The count stays at two, so the object is moved and not
  // listed twice.
  second->insert(b);  // re-inserting brings it to the top
  ASSERT_EQ(second->children().size(), 2u);
  EXPECT_EQ(second->children().back(), b);
}

TEST_F(DisplayTreeTest, InsertRejectsCycles) {
  auto outer = stage.scenes().addGroup();
  auto inner = outer->addGroup();
  // Groups own their children through shared pointers, so a cycle would keep itself alive and
  // leave a walk up the parents without an end.
  EXPECT_THROW(inner->insert(outer), std::invalid_argument);
  EXPECT_THROW(outer->insert(outer), std::invalid_argument);
  EXPECT_THROW(outer->insert(nullptr), std::invalid_argument);
  // A rejected insert must leave the tree as it was. Had outer been detached before the check, it
  // would now be off the stage.
  EXPECT_EQ(inner->parent(), outer.get());
  EXPECT_TRUE(outer->isOnStage());
}

TEST_F(DisplayTreeTest, OnlyTheStageRootCountsAsStage) {
  auto loose = std::make_shared<Group>();
  auto img = image(*loose, 0, 0);
  EXPECT_FALSE(loose->isOnStage());
  EXPECT_FALSE(img->isOnStage());
  // Inserting the loose group brings its whole subtree on stage, including the image added while
  // it was detached.
  stage.overlay().insert(loose);
  EXPECT_TRUE(img->isOnStage());
  EXPECT_TRUE(stage.root().isOnStage());
}

TEST_F(DisplayTreeTest, EveryVisibleChangeBumpsTheRevision) {
  auto group = stage.scenes().addGroup();
  auto img = image(*group, 0, 0);
  auto text = group->addText(textOptions("Hi", "Body", 10));
  // The order of the steps matters. The image is removed after its own changes, since changes off
  // stage do not count, and the group still holds the text and a second image when its children
  // are removed. The values also differ from the current ones, as setting an equal value leaves
  // the revision alone.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"position", [&] { img->setPosition(5, 6); }},
      {"x", [&] { img->setX(7); }},
      {"scale", [&] { img->scale(2, 2); }},
      {"alpha", [&] { img->setAlpha(0.5); }},
      {"visibility", [&] { img->setVisible(false); }},
      {"fill",
       [&] {
         // The image is already hidden by the step before, and its new colour still raises the
         // revision.
         img->setTint({1, 0, 0});
       }},
      {"text", [&] { text->setText("Hello"); }},
      {"insert", [&] { image(*group, 0, 0); }},
      {"remove", [&] { img->remove(); }},
      {"group moves", [&] { group->setPosition(1, 1); }},
      {"remove all", [&] { group->removeChildren(); }},
  };
  for (const auto& [what, change] : changes) {
    const auto before = stage.revision();
    change();
    EXPECT_GT(stage.revision(), before) << what;
  }
}

TEST_F(DisplayTreeTest, SettingTheSameValueLeavesTheRevision) {
  auto img = image(stage.scenes(), 5, 6);
  const auto before = stage.revision();
  img->setPosition(5, 6);
  // Full alpha, visible and white are the values a new image starts with, so these calls change
  // nothing.
  img->setAlpha(1);
  img->setVisible(true);
  img->setTint(platform::kWhite);
  EXPECT_EQ(stage.revision(), before);
}

TEST_F(DisplayTreeTest, ChangesOffStageLeaveTheStageRevision) {
  auto loose = std::make_shared<Group>();
  auto img = image(*loose, 0, 0);
  const auto before = stage.revision();
  img->setPosition(9, 9);
  EXPECT_EQ(stage.revision(), before);
}

// --- Hit testing and lookup ---

class HitTest : public DisplayTreeTest {
 protected:
  std::shared_ptr<platform::Image> touchable(Group& parent, double x, double y, std::string name) {
    auto img = image(parent, x, y, std::move(name));
    // An empty handler will do: hit testing asks whether an object has one, and objects without a
    // handler let the touch through.
    img->setTouchHandler([](const platform::TouchEvent&) {});
    return img;
  }

  std::string hitName(platform::Point p) const {
    const auto hit = stage.hitTest(p);
    return hit ? hit->name() : "none";
  }
};

TEST_F(HitTest, TopmostWinsAndEdgesCount) {
  touchable(stage.scenes(), 100, 100, "below");
  touchable(stage.scenes(), 150, 100, "above");
  // The images span x from 50 to 150 and from 100 to 200, and y from 75 to 125. So 120 lies in
  // both, 60 in the lower one alone, and 201 is just past the right edge.
  EXPECT_EQ(hitName({120, 100}), "above");
  EXPECT_EQ(hitName({60, 100}), "below");
  EXPECT_EQ(hitName({200, 125}), "above") << "bottom-right corner is inside";
  EXPECT_EQ(hitName({201, 100}), "none");
}

TEST_F(HitTest, ObjectWithoutHandlerLetsTheTouchThrough) {
  touchable(stage.scenes(), 100, 100, "button");
  image(stage.scenes(), 100, 100, "decoration");
  EXPECT_EQ(hitName({100, 100}), "button");
}

TEST_F(HitTest, HiddenObjectsAndEverythingInHiddenGroupsTakeNothing) {
  touchable(stage.scenes(), 100, 100, "below");
  auto hidden = touchable(stage.scenes(), 100, 100, "hidden");
  auto group = stage.scenes().addGroup();
  touchable(*group, 100, 100, "inHiddenGroup");

  hidden->setVisible(false);
  // Hiding the group is enough to shut out its child, whose own visible flag is not touched. That
  // is why showing the group again brings the child straight back.
  group->setVisible(false);
  EXPECT_EQ(hitName({100, 100}), "below");

  group->setVisible(true);
  EXPECT_EQ(hitName({100, 100}), "inHiddenGroup");
}

TEST_F(HitTest, TransparentObjectStillTakesTouches) {
  // Alpha affects drawing and not touch, so a fully transparent object can serve as a touch area.
  // Use setVisible to stop touches.
  touchable(stage.scenes(), 100, 100, "faded")->setAlpha(0);
  EXPECT_EQ(hitName({100, 100}), "faded");
}

TEST_F(HitTest, DisabledButtonLetsTheTouchThrough) {
  touchable(stage.scenes(), 100, 100, "below");
  auto button = stage.scenes().addImageButton("b.png", {100, 50}, [](const auto&) {});
  button->setName("button");
  button->setPosition(100, 100);
  EXPECT_EQ(hitName({100, 100}), "button");
  button->setEnabled(false);
  EXPECT_EQ(hitName({100, 100}), "below");
}

TEST_F(HitTest, TopLayerIsAboveEveryScene) {
  touchable(stage.overlay(), 100, 100, "overlay");
  auto scene = stage.scenes().addGroup();
  touchable(*scene, 100, 100, "sceneButton");  // added later, still below
  EXPECT_EQ(hitName({100, 100}), "overlay");
}

TEST_F(HitTest, ChildOfALaterGroupIsAboveEarlierSiblings) {
  auto back = stage.scenes().addGroup();
  auto front = stage.scenes().addGroup();
  touchable(*front, 100, 100, "front");
  // This image is made last, yet its group lies below the other one. The order of the groups
  // decides before the age of their children.
  touchable(*back, 100, 100, "back");
  EXPECT_EQ(hitName({100, 100}), "front");
}

TEST_F(HitTest, HitAreaFollowsTheGroupTransform) {
  auto group = stage.scenes().addGroup();
  group->setPosition(500, 500);
  group->setScale(0.5, 0.5);
  touchable(*group, 0, 0, "small");  // 50 x 25 around (500, 500)
  EXPECT_EQ(hitName({520, 510}), "small");
  // At full size the image would reach from 450 to 550 and take this point. At half size it ends
  // at 525.
  EXPECT_EQ(hitName({530, 500}), "none");
}

TEST_F(HitTest, FindShownIgnoresHandlersButNotVisibility) {
  auto behind = image(stage.scenes(), 0, 0, "hint");
  auto front = image(stage.scenes(), 300, 300, "hint");
  EXPECT_EQ(stage.findShown("hint"), front);
  // The search returns the topmost match that is shown. A hidden match is passed over and the one
  // beneath it is found, and with that one removed the result is null, though the hidden image is
  // still in the tree.
  front->setVisible(false);
  EXPECT_EQ(stage.findShown("hint"), behind);
  behind->remove();
  EXPECT_EQ(stage.findShown("hint"), nullptr);
  EXPECT_EQ(stage.findShown("absent"), nullptr);
}

TEST_F(HitTest, FindShownFindsGroups) {
  auto shade = stage.overlay().addGroup();
  shade->setName("shade");
  EXPECT_EQ(stage.findShown("shade"), shade);
}

// --- Text objects made through the display ---

TEST_F(DisplayTreeTest, NewTextIsLaidOutPlacedAndTraced) {
  // The trace line starts with this clock value in milliseconds.
  clock.set(platform::Millis{250});
  auto options = textOptions("Say \"hi\"\n  again", "Body", 10);
  options.position = {360, 100};
  options.color = {1, 0, 0};
  options.name = "answer3";
  auto text = stage.scenes().addText(options);
  EXPECT_EQ(text->parent(), &stage.scenes());
  EXPECT_EQ(text->lines(), (std::vector<std::string>{"Say \"hi\"", "  again"}));
  // The longer line has 8 characters at half the font size each, 8 * 0.5 * 10 = 40, and the two
  // lines take 1.2 times the size each, 2 * 12 = 24. Leading spaces are kept and count as
  // characters.
  EXPECT_DOUBLE_EQ(text->size().width, 40);
  EXPECT_DOUBLE_EQ(text->size().height, 24);
  EXPECT_DOUBLE_EQ(text->x(), 360);
  EXPECT_EQ(text->tint(), (platform::Color{1, 0, 0}));
  EXPECT_EQ(traceOut.str(), "250 text answer3 \"Say \\\"hi\\\"\\n  again\" font=Body size=10\n");
}

TEST_F(DisplayTreeTest, SetTextRelaysOutAndTracesOnlyRealChanges) {
  auto text = stage.scenes().addText(textOptions("1", "Title", 42.5));
  text->setText("12 of 50");
  // The repeated text writes no trace line, so two lines are expected: one from creation and one
  // from the first change. An unnamed text is traced as a dash.
  text->setText("12 of 50");
  EXPECT_DOUBLE_EQ(text->size().width, 8 * 0.5 * 42.5);
  EXPECT_EQ(traceOut.str(),
            "0 text - \"1\" font=Title size=42.5\n"
            "0 text - \"12 of 50\" font=Title size=42.5\n");
}

TEST_F(DisplayTreeTest, NewObjectsGoOnTopOfTheirParent) {
  auto group = stage.scenes().addGroup();
  auto img = group->addImage("a.png", {10, 10});
  auto rect = group->addRoundedRect({20, 10}, 4);
  auto button = group->addImageButton("b.png", {10, 10}, [](const auto&) {});
  // Children are listed from bottom to top, in the order they were added.
  ASSERT_EQ(group->children().size(), 3u);
  EXPECT_EQ(group->children()[0], img);
  EXPECT_EQ(group->children()[1], rect);
  EXPECT_EQ(group->children()[2], button);
  EXPECT_DOUBLE_EQ(rect->radius(), 4);
  EXPECT_EQ(img->file(), "a.png");
}

// Text needs the stage's metrics and trace, so building needs a stage up the tree; a group
// that joins one later builds from then on.
TEST_F(DisplayTreeTest, BuildingNeedsAStageUpTheTree) {
  auto loose = std::make_shared<Group>();
  EXPECT_THROW(loose->addText(textOptions("Hi", "Body", 10)), std::logic_error);
  EXPECT_THROW(loose->addImage("a.png", {10, 10}), std::logic_error);
  // The failed calls must throw before they insert anything, so no half-built child is left in the
  // group.
  EXPECT_TRUE(loose->children().empty());

  auto inner = std::make_shared<Group>();
  loose->insert(inner);
  stage.overlay().insert(loose);
  auto text = inner->addText(textOptions("Hi", "Body", 10));
  EXPECT_TRUE(text->isOnStage());
  // The single line also shows that the failed addText above wrote nothing to the trace.
  EXPECT_EQ(traceOut.str(), "0 text - \"Hi\" font=Body size=10\n");
}

}  // namespace

namespace {

// The display's filter is taken by each image when it is made, so a later change of default
// leaves the images already on screen as they were.
TEST_F(DisplayTreeTest, ImagesTakeTheFilterInForceWhenMade) {
  const platform::ImageFilters startUp{.magnification = platform::ImageFilter::Nearest,
                                       .minification = platform::ImageFilter::Linear};
  // Differs from the first setting in minification alone, so the comparisons below depend on both
  // filters being stored with the image.
  const platform::ImageFilters allNearest{platform::ImageFilter::Nearest,
                                          platform::ImageFilter::Nearest};
  stage.setImageFilters(startUp);
  auto before = stage.scenes().addImage("a.png", {10, 10});
  auto button = stage.scenes().addImageButton("b.png", {10, 10}, [](const auto&) {});
  stage.setImageFilters(allNearest);
  auto after = stage.scenes().addImage("c.png", {10, 10});
  EXPECT_EQ(before->filters(), startUp);
  EXPECT_EQ(button->filters(), startUp);
  EXPECT_EQ(after->filters(), allNearest);
}

}  // namespace
