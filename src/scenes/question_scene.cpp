/*
 * Runs one question: loading resets the shared marks, creation lays down the background and level
 * number, and entry adds the question, its answers and the hint control. A touch on an answer
 * tints it on the press and decides the question on the release. A right answer requests the
 * result scene at once; a wrong one first shows an overlay, whose handles go into the marks so
 * that the hint control can remove it.
 */
#include "scenes/question_scene.h"

#include "scenes/full_screen_picture.h"
#include "scenes/question_count_text.h"
#include "scenes/question_layout.h"
#include "scenes/scene_names.h"
#include "scenes/text_outline.h"

namespace scenes {

using platform::Size;
using platform::TouchEvent;
using platform::TouchPhase;

void QuestionScene::load() {
  ctx_.state.level = params_.number;
  // The marks are shared with the hint control, so an earlier wrong answer must be cleared before
  // this question starts.
  marks_.answeredWrong = false;
}

void QuestionScene::create(platform::Group& view) {
  const double w = ctx_.w, h = ctx_.h;
  ctx_.scenes().remove(kTitleScene);

  addFullScreenPicture(view, "env1.jpg", Size{w, h}, "bg");
  // Drawn over the background at 0.4 opacity, so the background shows through the photo.
  addFullScreenPicture(view, params_.photo, Size{w, h}, "d1")->setAlpha(0.4);

  view.addText({.text = std::to_string(params_.number) + outOfAllQuestions(),
                .font = kQuestionFont,
                .size = kLevelTextSize,
                .position = {40, 15},
                .outline = darkOutline(kLevelTextSize),
                .name = "level"});
}

void QuestionScene::enter(platform::Group& view) {
  const double w = ctx_.w, h = ctx_.h;
  // Kept so that a wrong answer, which comes long after entry, can still add its overlay to this
  // view.
  view_ = std::static_pointer_cast<platform::Group>(view.shared_from_this());

  // The two drop flags are looked at only when no adverts are preloaded here.
  if (params_.preloadsAdverts) {
    ctx_.ads.videoTwo->load("video");
    ctx_.ads.interstitialTwo->load("interstitial", ctx_.networkTwoPlacement);
    ctx_.ads.interstitialOne->load("interstitial");
  } else {
    if (params_.dropsTitleAtEntry) ctx_.scenes().remove(kTitleScene);
    if (params_.dropsResultAtEntry) ctx_.scenes().remove(kResultScene);
  }

  view.addText({.text = ctx_.question_t.question(params_.number),
                .font = kQuestionFont,
                .size = kQuestionTextSize,
                .wrapWidth = content::textWidthFor(w),
                .position = {w / 2, h / 6},
                .outline = darkOutline(kQuestionTextSize),
                .name = "question"});

  for (int k = 1; k <= content::kAnswersPerQuestion; ++k) {
    const std::string name = "answer" + std::to_string(k);
    // k is captured by value, so each handler keeps its own answer number, 1 to 4, after the loop
    // has moved on.
    auto button = view.addImageButton("template.png", kAnswerButtonSize,
                                      [this, k](const TouchEvent& e) { answerA(k, e); });
    button->setName(name);
    button->setPosition(w / 2, 0);
    // The table counts up from the bottom: with h at 1000, answer 1 starts at 250 and answer 2 at
    // 400, leaving 50 units between buttons 100 high. The label below reads the button's centre,
    // so the button must be placed before it.
    button->setTop(h - kAnswerTopsFromBottom[k - 1]);
    button->setAccessibleName(ctx_.question_t.answer(params_.number, k));
    button->setActionable(true);
    answers_[k - 1] = button;
    view.addText({.text = button->accessibleName(),
                  .font = kQuestionFont,
                  .size = static_cast<double>(params_.answerFontSizes[k - 1]),
                  .position = {button->x(), button->y()},
                  .color = platform::kBlack,
                  .name = name + "Text"});
  }

  // Comes last, so the hint button lies above the answers.
  hints_.build(view);
}

// The press only sounds and tints; the release decides. A touch that ends as cancelled, such as
// one let go outside the button, matches neither branch and leaves the question open.
void QuestionScene::answerA(int k, const TouchEvent& event) {
  const bool right = k == params_.rightAnswer;
  if (event.phase == TouchPhase::Began) {
    ctx_.services.audio.play(ctx_.click);
    if (auto button = answers_[k - 1].lock()) button->setTint(right ? kRightTint : kWrongTint);
  } else if (event.phase == TouchPhase::Ended) {
    // The first release counts; a later one on another answer must not request the result again or
    // add a second overlay.
    if (decided_) return;
    decided_ = true;
    // Another answer would change nothing now.
    for (const auto& answer : answers_) {
      if (auto button = answer.lock()) button->setActionable(false);
    }
    if (right) {
      ctx_.scenes().request(kResultScene);
    } else {
      youLose();
    }
  }
}

// Covers the screen with a dark shade and "WRONG!", records the wrong answer and moves on to the
// result after 1200 ms. A hint taken in that time clears the overlay but does not stop the timer.
void QuestionScene::youLose() {
  const auto view = view_.lock();
  if (!view) return;
  const double w = ctx_.w, h = ctx_.h;

  auto shade = view->addRoundedRect(Size{w - 100, h - 40}, 25);
  shade->setName("shade");
  shade->setPosition(w / 2, h / 2);
  shade->setTint(platform::kBlack);
  shade->setAlpha(0.7);
  marks_.shade = shade;

  marks_.wrongText = view->addText({.text = "WRONG!",
                                    .font = kQuestionFont,
                                    .size = kWrongTextSize,
                                    .position = {w / 2, 400},
                                    .color = kWrongTint,
                                    .outline = darkOutline(kWrongTextSize),
                                    .name = "wrongText"});
  // Tells the hint control that there is an overlay to clear; both handles are already set by
  // then.
  marks_.answeredWrong = true;
  ctx_.state.isCorrect = false;
  // Tied to this scene: if the question has been removed by then, nothing is requested.
  timers().after(platform::Millis(1200), [this] { ctx_.scenes().request(kResultScene); });
}

}  // namespace scenes
