#include "scenes/start_scene.h"

#include "scenes/full_screen_picture.h"
#include "scenes/press_growth.h"
#include "scenes/scene_names.h"
#include "scenes/touch_size.h"

namespace scenes {

// Every game's stock of hints. Equal to the first launch's default today, but a rule of its
// own: changing what a first launch stores does not change what each game starts with.
constexpr int kHintsPerGame = 50;

using platform::Size;
using platform::TouchEvent;
using platform::TouchPhase;

void StartScene::load() {
  app::GameState& state = ctx_.state;
  state.numberCorrect = 0;
  state.isCorrect = true;
  // In memory only: the stored box keeps the count left by the last hint spent.
  state.Hints.setInMemory(kHintsPerGame);
}

void StartScene::create(platform::Group& view) {
  const double w = ctx_.w, h = ctx_.h;

  addFullScreenPicture(view, "startPage.png", Size{w, h}, "bg");
  addFullScreenPicture(view, "title.png", Size{w, h}, "bgTitle", 100)
      ->setAccessibleName(ctx_.game.name);  // the picture shows the game's name
  addFullScreenPicture(view, "tavin5.jpg", Size{w, h}, "d1")->setAlpha(0.2);
}

void StartScene::enter(platform::Group& view) {
  const double w = ctx_.w, h = ctx_.h;

  auto start =
      view.addImageButton("start.png", Size{400, 100}, [this](const TouchEvent& e) { startA(e); });
  start->setName("start");
  start->setAccessibleName("Start");
  start->setActionable(true);
  start->setPosition(w / 2, h - 250);
  start_ = start;

  auto review = view.addImageButton("review-button.png", Size{350, 70},
                                    [this](const TouchEvent& e) { reviewGame(e); });
  review->setName("reviewButton");
  review->setAccessibleName("Rate this game");
  review->setActionable(true);
  review->setMinTouchHeight(kMinTouchHeight);
  review->setPosition(w / 2, h - 120);
}

void StartScene::startA(const TouchEvent& event) {
  if (event.phase == TouchPhase::Began) {
    ctx_.services.audio.play(ctx_.click);
    if (auto start = start_.lock()) growOnPress(*start);
  } else if (event.phase == TouchPhase::Ended) {
    ctx_.scenes().request(questionScene(1), platform::Fade{platform::Millis(200)});
  }
}

// Opens the page on the press alone: every touch then opens it exactly once, including one
// that is dragged off the button before it is released.
void StartScene::reviewGame(const TouchEvent& event) {
  if (event.phase != TouchPhase::Began) return;
  const platform::SystemServices& system = ctx_.services.system;
  ctx_.services.system.openUrl(
      app::chooseStoreLink(ctx_.storeLinks, system.platformName(), system.platformVersion()));
}

}  // namespace scenes
