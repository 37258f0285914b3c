/*
 * Builds the screen between two questions on each entry and clears it again on exit. Entering
 * reads the level and the verdict from the shared game state, adds a right answer to the score,
 * and then draws a phrase, the score and a button that slides in. The button stays disabled until
 * its slide ends, and its release asks for the next screen. Since the entry itself changes the
 * score, it must happen once per question.
 */
#include "scenes/result_scene.h"

#include "scenes/final_panels.h"
#include "scenes/full_screen_picture.h"
#include "scenes/press_growth.h"
#include "scenes/result_phrases.h"
#include "scenes/scene_names.h"
#include "scenes/text_outline.h"

namespace scenes {

using platform::Millis;
using platform::Size;
using platform::TextOptions;
using platform::TouchEvent;
using platform::TouchPhase;

namespace {

constexpr int kCheersChannel = 16;  // no other part of the game addresses a channel by number
constexpr double kScoreSize = 65;
constexpr double kConsolationSize = 60;

}  // namespace

void ResultScene::load() {
  ctx_.services.system.setImmersiveSticky();
}

void ResultScene::enter(platform::Group& view) {
  const double w = ctx_.w, h = ctx_.h;
  app::GameState& state = ctx_.state;

  // Every question screen loads afresh next time, and its load sets the level.
  for (int n = 1; n <= kQuestionCount; ++n) ctx_.scenes().remove(questionScene(n));

  // The range test comes first, so the table is asked only for a level from 1 to 50.
  const int level = state.level;
  // The screen is built behind it.
  if (level >= 1 && level <= kQuestionCount && ctx_.game.question(level).advertBreakAfter) {
    ctx_.ads.video->show();
  }

  addFullScreenPicture(view, "env1.jpg", Size{w, h}, "bg");
  addFullScreenPicture(view, "tavin5.jpg", Size{w, h}, "d1")->setAlpha(0.4);

  // Centred, the panel leaves 50 units free at the left and right and 20 at the top and bottom.
  auto panel = view.addRoundedRect(Size{w - 100, h - 40}, 25);
  panel->setName("resultPanel");
  panel->setPosition(w / 2, h / 2);
  panel->setTint(platform::kBlack);
  panel->setAlpha(0.5);

  // The count goes up before the score line below is made, so that line already includes this
  // answer.
  if (state.isCorrect) {
    ++state.numberCorrect;
    showPraise(view);
  } else {
    showConsolation(view);
  }
  // Set back only after the branch has read it, so one wrong answer does not carry over to the
  // next question's result.
  state.isCorrect = true;

  view.addText(TextOptions{.text = scoreLine(state.numberCorrect),
                           .font = "arial",
                           .size = kScoreSize,
                           .position = {w / 2, h / 2 - 75},
                           .color = platform::kRed,
                           .outline = darkOutline(kScoreSize),
                           .name = "myText"});

  // The handler captures this scene by pointer, so the button must not deliver touches after the
  // scene is gone.
  auto answer1 = view.addImageButton("next1.png", Size{420, 130},
                                     [this](const TouchEvent& e) { answer1A(e); });
  answer1->setName("answer1");
  answer1->setAccessibleName("Next");
  // Offered to the page while it is enabled: once its slide is over.
  answer1->setActionable(true);
  answer1->setLeft(-400);  // only its rightmost 20 units show
  answer1->setTop(h - 300);
  // Presses during the slide are refused; groupie() enables the button when the tween completes.
  answer1->setEnabled(false);
  answer1_ = answer1;
  // The button is 420 wide with its left edge at -400, so its centre travels from -190 to the
  // middle of the screen in one second.
  timers().tween(answer1, platform::TweenTo{.x = w / 2}, Millis(1000), [this] { groupie(); });
}

// The cheers start 100 ms after the entry, and the handle is kept so that exit() can cancel a
// start still pending. The volume is set before each play, so it does not depend on what an
// earlier fade left on the channel.
void ResultScene::showPraise(platform::Group& view) {
  cheers_ = timers().after(Millis(100), [this] {
    platform::Audio& audio = ctx_.services.audio;
    audio.setVolume(kCheersChannel, 0.2);
    audio.play(ctx_.cheers, platform::ChannelPlay{kCheersChannel, 0, Millis(4000)});
    audio.fadeOut(kCheersChannel, Millis(4000));
  });
  // The bounds match the rows praiseRow() accepts; a wider draw could make it throw.
  const Praise& praise = praiseRow(ctx_.services.random.uniform(1, kPraiseRows));
  view.addText(TextOptions{.text = std::string(praise.text),
                           .font = "chalkduster",
                           .size = static_cast<double>(praise.size),
                           .position = {ctx_.w / 2.0, ctx_.h / 2.0 - 320},
                           .color = platform::kYellow,
                           .outline = darkOutline(praise.size),
                           .name = {}});
}

void ResultScene::showConsolation(platform::Group& view) {
  const std::string_view phrase = consolationRow(ctx_.services.random.uniform(1, kConsolationRows));
  view.addText(TextOptions{.text = std::string(phrase),
                           .font = "arial",
                           .size = kConsolationSize,
                           .wrapWidth = 650,
                           .position = {ctx_.w / 2.0, ctx_.h / 4.0},
                           .color = platform::kYellow,
                           .outline = darkOutline(kConsolationSize),
                           .name = {}});
}

// Runs at the end of the slide; the weak pointer makes it do nothing if the button has gone.
void ResultScene::groupie() {
  if (auto answer1 = answer1_.lock()) answer1->setEnabled(true);
}

// The press gives the click and the growth, and only the release moves on. From level 49 it
// requests question 50; from level 50 it opens the final panels instead.
void ResultScene::answer1A(const TouchEvent& event) {
  const auto answer1 = answer1_.lock();
  if (!answer1) return;
  if (event.phase == TouchPhase::Began) {
    ctx_.services.audio.play(ctx_.click);
    growOnPress(*answer1);
  } else if (event.phase == TouchPhase::Ended) {
    answer1->setEnabled(false);  // first, so that one release makes one request
    const int level = ctx_.state.level;
    if (level < kQuestionCount)
      ctx_.scenes().request(questionScene(level + 1), platform::Fade{Millis(500)});
    else
      openFinalPanels(ctx_);
  }
}

// Stopping the channel ends cheers already playing, and the cancel deals with those not yet begun,
// as when the screen is left within 100 ms of its entry.
void ResultScene::exit(platform::Group& view) {
  platform::Audio& audio = ctx_.services.audio;
  audio.rewind(kCheersChannel);
  audio.stop(kCheersChannel);
  cheers_.cancel();       // cheers due after the exit stay silent
  view.removeChildren();  // the next entry builds the whole screen again on this view
}

}  // namespace scenes
