#include "scenes/final_panels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/display/text_layout.h"
#include "scenes/result_phrases.h"
#include "scenes/scene_names.h"
#include "scenes/text_outline.h"
#include "scenes/touch_size.h"

namespace scenes {

using platform::Color;
using platform::Group;
using platform::ImageButton;
using platform::Millis;
using platform::Size;
using platform::TextOptions;
using platform::TouchEvent;
using platform::TouchPhase;

namespace {

constexpr const char* kFont = "marker felt";
constexpr double kTextBox = 650;
constexpr double kGap = 15;  // between the final panel's texts, which fill most of it
constexpr double kTextsTop = 45;
// The countdown's "yes" button: centred this far above the bottom, this high.
constexpr double kYesAboveBottom = 190;
constexpr double kYesHeight = 80;
// How small the final panel's texts may be set where the screen is short (a fifth off).
constexpr double kSmallestTextScale = 0.8;
constexpr Color kDarkGreen{0.2, 0.5, 0};

constexpr const char* kSponsorAppeal =
    "Thank you for playing. If you enjoyed my trivia game, can you please help out by "
    "downloading and playing a free game from our sponsor pool. It really makes a difference!";
constexpr const char* kReviewText =
    "Thank you for playing. If you enjoyed my trivia game, please leave a nice review in the "
    "Google Play store.";

// A button's label, with a rim: on the near-white button neither pure red (4:1) nor the dark
// green over the button's greyer lower half (4.1:1) would reach 4.5:1 alone. Red gets a dark
// rim, since it reaches 5.2:1 only against black; the dark green a white one.
struct Label {
  const char* text;
  double size;
  Color color;

  platform::TextOutline outline() const {
    return color == platform::kRed ? darkOutline(size) : lightOutline(size);
  }
};

// A text of a panel, white, centred across it: wrapped in the panel's box, or on one line.
struct PanelText {
  std::string text;
  double size;
  bool wrapped = true;
  std::string name = {};

  // Its size at `scale` of its own, in whole units, and the width it wraps at (0: none).
  double sizeAt(double scale) const { return std::round(size * scale); }
  double wrapWidth() const { return wrapped ? kTextBox : 0; }
};

// The panels' handlers; it lives as long as a handler or the countdown still refers to it.
class FinalPanels : public std::enable_shared_from_this<FinalPanels> {
 public:
  explicit FinalPanels(app::AppContext& ctx) : ctx_(ctx) {}

  void build();

 private:
  void buildResultGroup();
  void buildRewardGroup();
  void countdown();
  void group_hide(const TouchEvent& event);
  void group_hide_1(const TouchEvent& event);
  void reviewGame(const TouchEvent& event);
  void restart_game(const TouchEvent& event);
  // The review panel in place of the final one.
  void showReviewPanel();

  // Its opaque black backing, leaving w/22 at the sides and 20 units at the top and bottom.
  std::shared_ptr<Group> addPanel(const char* name);
  // `text` at `scale` of its size, its top edge at `top`; returns its bottom edge.
  double addText(Group& panel, const PanelText& text, double top, double scale = 1);
  // A "template.png" button with its label, centred at y; the label takes no touches, so they
  // reach the button beneath it.
  void addLabelledButton(Group& panel, const char* name, Size size, const Label& label, double y,
                         void (FinalPanels::*handler)(const TouchEvent&));

  app::AppContext& ctx_;
  std::weak_ptr<Group> result_group_;
  std::weak_ptr<Group> reward_group_;
};

void FinalPanels::build() {
  buildResultGroup();
  // Not bound to any scene: it is due while the panel stands, whatever the scenes do
  // meanwhile. Nothing cancels it: the panel's only ways out are the buttons it brings.
  ctx_.engine.scheduler.after(Millis(4000), [self = shared_from_this()] { self->countdown(); });
  buildRewardGroup();
}

std::shared_ptr<Group> FinalPanels::addPanel(const char* name) {
  const double w = ctx_.w, h = ctx_.h;
  auto panel = ctx_.stage().overlay().addGroup();
  panel->setName(name);
  auto backing = panel->addRoundedRect(Size{w / 1.1, h - 40}, 25);
  backing->setPosition(w / 2, h / 2);
  backing->setTint(platform::kBlack);
  return panel;
}

double FinalPanels::addText(Group& panel, const PanelText& text, double top, double scale) {
  auto shown = panel.addText(TextOptions{.text = text.text,
                                         .font = kFont,
                                         .size = text.sizeAt(scale),
                                         .wrapWidth = text.wrapWidth(),
                                         .position = {ctx_.w / 2.0, 0},
                                         .color = platform::kWhite,
                                         .name = text.name});
  shown->setTop(top);
  return top + shown->scaledSize().height;
}

void FinalPanels::buildResultGroup() {
  auto panel = addPanel("result_group");
  result_group_ = panel;

  const std::array<PanelText, 4> texts{{
      {"Final Score", 95},
      {scoreLine(ctx_.state.numberCorrect), 85, false, "myText"},
      {gradedMessage(ctx_.state.numberCorrect), 62},
      {kSponsorAppeal, 50},
  }};
  // On the shortest screens the full score's long message would run on under the buttons the
  // countdown brings: there the texts are set as much smaller as makes them end above those.
  const auto bottomAt = [&](double scale) {
    double y = kTextsTop;
    for (const PanelText& t : texts) {
      y += platform::layOutText(ctx_.stage().metrics(), kFont, t.sizeAt(scale), t.text,
                                t.wrapWidth())
               .size.height +
           kGap;
    }
    return y;
  };
  const double buttonsTop = ctx_.h - kYesAboveBottom - kYesHeight / 2;
  double scale = 1;
  while (scale > kSmallestTextScale && bottomAt(scale) > buttonsTop) {
    scale = std::max(kSmallestTextScale, scale - 0.05);
  }
  double y = kTextsTop;
  for (const PanelText& t : texts) y = addText(*panel, t, y, scale) + kGap;
}

void FinalPanels::countdown() {
  const auto panel = result_group_.lock();
  if (!panel) return;
  const double h = ctx_.h;
  addLabelledButton(*panel, "yes", Size{300, kYesHeight}, {"yes", 65, kDarkGreen},
                    h - kYesAboveBottom, &FinalPanels::group_hide);
  addLabelledButton(*panel, "no", Size{200, 50}, {"no", 55, platform::kRed}, h - 85,
                    &FinalPanels::group_hide_1);
}

void FinalPanels::buildRewardGroup() {
  const double w = ctx_.w, h = ctx_.h;
  auto panel = addPanel("reward_group");
  reward_group_ = panel;
  panel->setVisible(false);

  const double textBottom = addText(*panel, {kReviewText, 60}, 200);
  auto review = panel->addImageButton(
      "review-button.png", Size{420, 100},
      [self = shared_from_this()](const TouchEvent& e) { self->reviewGame(e); });
  review->setName("reviewButton");
  review->setAccessibleName("Rate this game");
  review->setActionable(true);
  review->setMinTouchHeight(kMinTouchHeight);
  review->setPosition(w / 2, std::max(textBottom + 120, h / 2));
  addLabelledButton(*panel, "No", Size{200, 75}, {"No", 35, platform::kRed}, h - 130,
                    &FinalPanels::restart_game);
}

void FinalPanels::addLabelledButton(Group& panel, const char* name, Size size, const Label& label,
                                    double y, void (FinalPanels::*handler)(const TouchEvent&)) {
  auto button = panel.addImageButton(
      "template.png", size,
      [self = shared_from_this(), handler](const TouchEvent& e) { ((*self).*handler)(e); });
  button->setName(name);
  button->setAccessibleName(label.text);
  button->setActionable(true);
  button->setMinTouchHeight(kMinTouchHeight);
  button->setPosition(ctx_.w / 2.0, y);

  // The label takes no touches of its own: they go through it to the button, which then
  // tells a release over it from a cancel (the system taking the touch away).
  panel.addText(TextOptions{.text = label.text,
                            .font = kFont,
                            .size = label.size,
                            .position = {ctx_.w / 2.0, y},
                            .color = label.color,
                            .outline = label.outline(),
                            .name = std::string(name) + "Text"});
}

void FinalPanels::showReviewPanel() {
  if (auto reward = reward_group_.lock()) reward->setVisible(true);
  if (auto result = result_group_.lock()) result->remove();
}

void FinalPanels::group_hide(const TouchEvent& event) {
  if (event.phase != TouchPhase::Ended) return;
  showReviewPanel();
  ctx_.ads.video->show();
}

void FinalPanels::group_hide_1(const TouchEvent& event) {
  if (event.phase != TouchPhase::Ended) return;
  showReviewPanel();
}

// Opens the page on the press alone, as the title's review button does: once per touch.
void FinalPanels::reviewGame(const TouchEvent& event) {
  if (event.phase != TouchPhase::Began) return;
  ctx_.services.system.openUrl(ctx_.storeLinks.android);
}

void FinalPanels::restart_game(const TouchEvent& event) {
  if (event.phase != TouchPhase::Ended) return;
  ctx_.scenes().request(kTitleScene, platform::Fade{Millis(500)});
  if (auto reward = reward_group_.lock()) reward->remove();
}

}  // namespace

std::string gradedMessage(int numberCorrect) {
  if (numberCorrect >= kQuestionCount)
    return "Thank you for playing, you are a real #1 fan, you knew all the questions!!!\n"
           "  The others are just faking it!!!";
  if (numberCorrect >= 40) return "Wonderful job, only got a few wrong, one of the best!";
  if (numberCorrect >= 30) return "Great Job, you did very well!";
  return "Not bad, Give it another try!!!";
}

void openFinalPanels(app::AppContext& ctx) {
  std::make_shared<FinalPanels>(ctx)->build();
}

}  // namespace scenes
