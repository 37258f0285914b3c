/*
 * Shows the hint button with its count, and on a press trades one hint from the stored stock for
 * the question's hint text. The marks are shared with the question scene, which fills them on a
 * wrong answer; a press here takes that overlay down again. Display objects are held weakly, so
 * each is locked before use and skipped if it has gone.
 */
#include "scenes/hint_control.h"

#include "scenes/question_layout.h"
#include "scenes/text_outline.h"

namespace scenes {

using platform::Size;
using platform::TouchEvent;
using platform::TouchPhase;

void HintControl::build(platform::Group& view) {
  const double w = ctx_.w, h = ctx_.h;
  view_ = std::static_pointer_cast<platform::Group>(view.shared_from_this());
  // A stock that was never stored counts as 0, which hides both the button and the count below.
  hintNumber_ = ctx_.state.Hints.value().value_or(0);

  // The handler captures this object by plain pointer, so it must live as long as the button can
  // be touched.
  auto hint = view.addImageButton("hints.png", Size{kHintButtonSize, kHintButtonSize},
                                  [this](const TouchEvent& e) { hintA(e); });
  hint->setName("hint");
  hint->setAccessibleName("Hint");
  hint->setActionable(true);
  hint->setLeft(w / 2 - 75);
  hint->setTop(h - 170);
  hint_ = hint;

  // Takes its x from the button, so the button must be placed first. The button is 100 high with
  // its top at h - 170, so it ends at h - 70 and the count sits 30 units below that.
  auto count = view.addText({.text = std::to_string(hintNumber_),
                             .font = kQuestionFont,
                             .size = kHintTextSize,
                             .position = {hint->x(), h - 40},
                             .color = kHintCountColor,
                             .outline = darkOutline(kHintTextSize),
                             .name = "hintNumberText"});
  hintNumberText_ = count;

  if (hintNumber_ == 0) {
    hint->setVisible(false);  // hidden, it takes no touches
    count->setVisible(false);
  }
}

// Spends on the press: the button goes within this call, so one question never spends two.
void HintControl::hintA(const TouchEvent& event) {
  if (event.phase != TouchPhase::Began) return;
  ctx_.services.audio.play(ctx_.click);
  // Reads the stored stock again instead of relying on the number shown; with none left, the press
  // only clicks.
  const int stock = ctx_.state.Hints.value().value_or(0);
  if (stock <= 0) return;

  ctx_.state.Hints.store(stock - 1);
  if (auto hint = hint_.lock()) hint->remove();
  --hintNumber_;
  if (auto count = hintNumberText_.lock()) count->setText(std::to_string(hintNumber_));
  if (auto view = view_.lock()) {
    view->addText({.text = ctx_.question_t.hint(question_),
                   .font = kQuestionFont,
                   .size = kHintTextSize,
                   .position = {ctx_.w / 2.0, ctx_.h / 4.0 + 80},
                   .color = platform::kBlack,
                   .outline = lightOutline(kHintTextSize),
                   .name = "myTextHints"});
  }
  // Removes the overlay but leaves answeredWrong set, so the answer stays wrong. The handles are
  // reset because the objects they named are gone from the screen.
  if (marks_.answeredWrong) {
    if (auto shade = marks_.shade.lock()) shade->remove();
    marks_.shade.reset();
    if (auto wrong = marks_.wrongText.lock()) wrong->remove();
    marks_.wrongText.reset();
  }
}

}  // namespace scenes
