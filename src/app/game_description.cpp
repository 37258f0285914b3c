#include "app/game_description.h"

#include "app/app_context.h"

namespace app {

platform::GameDescription gameDescription() {
  return {
      .command = "tavin-trivia",
      .title = "",
      .organisation = "",
      .appName = "",
      .shownAdNetwork = kVideoNetwork,
      .placeholderFont = "arial",
      // Comic Neue Bold has the felt-tip look; Liberation Sans keeps Arial's metrics, so
      // wrapped text breaks where it would on the phones.
      .fonts = {{"marker felt", "Comic Neue", "Bold"},
                {"chalkduster", "Cabin Sketch", "Bold"},
                {"arial", "Liberation Sans", "Regular"}},
      // Channels 0..16 are the game's numbered plays; free plays must never cut one off.
      .reservedChannels = 17,
      // The title's images (src/scenes/start_scene.cpp), bottom first.
      .firstImages = {"startPage.png", "title.png", "tavin5.jpg", "start.png", "review-button.png"},
      // Its full-screen pictures.
      .coveringFirstImages = {"startPage.png", "title.png", "tavin5.jpg"},
      // Question 1's (src/scenes/question_scene.cpp, hint_control.cpp); its photo is the folder's.
      .nextImages = {"env1.jpg", "template.png", "hints.png"},
  };
}

platform::GameDescription gameDescription(const content::GameFile& game) {
  platform::GameDescription description = gameDescription();
  description.title = game.name;
  description.organisation = game.saveMaker();
  description.appName = game.saveName();
  description.nextImages.insert(description.nextImages.begin() + 1, game.question(1).photo);
  return description;
}

}  // namespace app
