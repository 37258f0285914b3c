/*
 * Checks what platform::contentsOf gathers from a display tree: the image names in it, those of
 * them that are shown, and its texts. One test walks a stage built by hand. Another starts the
 * real game and compares the images shown on its title with the description's firstImages. The
 * last compares that same list with the pictures named in the web page's index.html, read as plain
 * text.
 */
#include "platform/display/stage_contents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/game_description.h"
#include "platform/display/stage.h"
#include "scenes/scene_registry.h"
#include "support/fixed_font_metrics.h"
#include "support/game_harness.h"

namespace {

using platform::Size;

TEST(StageContents, HoldsEveryImageAndTextAndTellsWhichImagesAreShown) {
  test_support::FixedFontMetrics metrics;
  platform::Stage stage({800, 1200}, metrics);
  auto shown = stage.scenes().addGroup();
  shown->addImage("bg.jpg", Size{800, 1200});
  auto hiddenImage = shown->addImage("marks.png", Size{10, 10});
  hiddenImage->setVisible(false);
  auto hidden = stage.scenes().addGroup();
  hidden->setVisible(false);
  // deep.png and the group around it keep their own visible flags; only the grandparent is hidden.
  // So visibility has to be carried down the tree, not read off the image itself.
  hidden->addGroup()->addImage("deep.png", Size{10, 10});
  platform::TextOptions hello;
  hello.text = "hello";
  hello.font = "arial";
  hello.size = 20;
  auto text = hidden->addText(hello);
  stage.overlay().addImage("panel.png", Size{10, 10});

  const platform::StageContents contents = platform::contentsOf(stage.root());
  EXPECT_EQ(contents.images,
            (std::set<std::string>{"bg.jpg", "marks.png", "deep.png", "panel.png"}));
  EXPECT_EQ(contents.shownImages, (std::set<std::string>{"bg.jpg", "panel.png"}));
  // Compared by address: the text is listed although its group is hidden.
  EXPECT_EQ(contents.texts, (std::set<const platform::Text*>{text.get()}));
}

// The files decoded while the window opens are the ones the title shows.
TEST(StageContents, TheFirstImagesOfTheGameAreTheTitles) {
  test_support::GameHarness game;
  ASSERT_EQ(game.start(scenes::registerScenes), 0) << game.errors.str();
  game.advance(100);
  const auto& first = app::gameDescription().firstImages;
  // Sets drop the order here; the next test compares it.
  EXPECT_EQ(platform::contentsOf(game.engine.stage.root()).shownImages,
            std::set<std::string>(first.begin(), first.end()));
}

// The page paints the title from its launch screen's pictures before the code arrives, and
// sends those files first: they must be the images the game decodes first, in drawing order.
TEST(StageContents, ThePagesLaunchScreenShowsTheFirstImagesInTheirOrder) {
  std::ifstream file(std::filesystem::path(TAVIN_WEB_DIR) / "index.html");
  ASSERT_TRUE(file) << TAVIN_WEB_DIR;
  const std::string page{std::istreambuf_iterator<char>(file), {}};
  // The pattern itself contains )" so the raw string needs the delimiter re to end in the right
  // place.
  const std::regex picture(R"re(data-image="([^"]+)")re");
  std::vector<std::string> shown;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), picture);
       it != std::sregex_iterator(); ++it) {
    shown.push_back((*it)[1]);
  }
  EXPECT_EQ(shown, app::gameDescription().firstImages);
}

}  // namespace
