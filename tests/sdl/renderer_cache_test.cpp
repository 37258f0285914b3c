// What the renderer keeps between frames: a texture per image file while something on the
// stage shows it, and each text's lines rasterised once per change of what it shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/game_description.h"
#include "platform/display/display_nodes.h"
#include "platform/display/stage.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/stage_renderer.h"

namespace {

using platform::Size;

const std::filesystem::path kImages = std::filesystem::path(TAVIN_FIXTURE_DIR) / "render";

class RendererCacheTest : public testing::Test {
 protected:
  std::shared_ptr<platform::Group> screen() {
    auto group = std::make_shared<platform::Group>();
    stage.scenes().insert(group);
    return group;
  }
  std::shared_ptr<platform::Text> addText(platform::Group& parent, const std::string& text) {
    auto shown = std::make_shared<platform::Text>(fonts, text, "arial", 60.0, 0.0);
    shown->setPosition(400, 300);
    parent.insert(shown);
    return shown;
  }
  void draw() { renderer.draw(stage); }

  platform::sdl::FontLibrary fonts{app::gameDescription().fonts};
  platform::Stage stage{{800, 1200}, fonts};
  platform::sdl::SdlWindow window{{"cache test", {450, 1000}, false, true}};
  platform::sdl::StageRenderer renderer{window.renderer(), fonts, kImages, false};
};

TEST_F(RendererCacheTest, TexturesLoadOnFirstDrawAndGoWithTheLastObjectShowingThem) {
  auto title = screen();
  auto question = screen();
  title->insert(std::make_shared<platform::Image>("square.png", Size{64, 64}));
  question->insert(std::make_shared<platform::Image>("white.png", Size{64, 64}));
  question->insert(std::make_shared<platform::Image>("square.png", Size{32, 32}));
  EXPECT_EQ(renderer.images().size(), 0u) << "nothing loads before it is drawn";
  draw();
  EXPECT_EQ(renderer.images().size(), 2u) << "one texture per file, shared";

  // A hidden screen is still loaded: its textures stay for when it is shown again.
  question->setVisible(false);
  draw();
  EXPECT_EQ(renderer.images().size(), 2u);

  question->remove();
  draw();
  EXPECT_EQ(renderer.images().size(), 1u) << "white.png is shown by nothing any more";
  title->remove();
  draw();
  EXPECT_EQ(renderer.images().size(), 0u);
}

// Each opacity an image is shown at has a texture of its own, freed with its last object.
TEST_F(RendererCacheTest, AFileShownAtTwoOpacitiesHasTwoTextures) {
  auto view = screen();
  auto faint = std::make_shared<platform::Image>("white.png", Size{64, 64});
  faint->setAlpha(0.4);
  view->insert(faint);
  view->insert(std::make_shared<platform::Image>("white.png", Size{64, 64}));
  draw();
  EXPECT_EQ(renderer.images().size(), 2u);
  faint->remove();
  draw();
  EXPECT_EQ(renderer.images().size(), 2u) << "freed with the file's last object, not before";
  view->remove();
  draw();
  EXPECT_EQ(renderer.images().size(), 0u);
}

TEST_F(RendererCacheTest, ATextIsRasterisedOncePerChangeOfWhatItShows) {
  auto view = screen();
  auto text = addText(*view, "TAVIN");
  for (int frame = 0; frame < 3; ++frame) draw();
  EXPECT_EQ(renderer.texts().renders(), 1u) << "drawn three times, rasterised once";

  text->setText("TAVIN");
  draw();
  EXPECT_EQ(renderer.texts().renders(), 1u) << "the same text again changes nothing";

  text->setText("1 /50 Correct");
  draw();
  draw();
  EXPECT_EQ(renderer.texts().renders(), 2u);

  text->setTint(platform::kBlack);
  draw();
  EXPECT_EQ(renderer.texts().renders(), 3u) << "a new colour is a new look";

  text->setOutline({platform::kWhite, 4});
  draw();
  text->setOutline({platform::kWhite, 4});
  draw();
  EXPECT_EQ(renderer.texts().renders(), 4u) << "a rim is a new look, once";

  text->setAlpha(0.5);
  text->setPosition(100, 100);
  draw();
  EXPECT_EQ(renderer.texts().renders(), 4u) << "moving or fading reuses the lines";
}

TEST_F(RendererCacheTest, EachTextObjectHasItsOwnLinesUntilItLeavesTheStage) {
  auto view = screen();
  auto first = addText(*view, "answer");
  auto wrapped = std::make_shared<platform::Text>(fonts, "one two three four five six seven",
                                                  "arial", 60.0, 300.0);
  view->insert(wrapped);
  ASSERT_GT(wrapped->lines().size(), 1u);
  addText(*view, "answer");
  draw();
  EXPECT_EQ(renderer.texts().renders(), 2 + wrapped->lines().size());
  EXPECT_EQ(renderer.texts().size(), 3u);

  first->remove();
  draw();
  EXPECT_EQ(renderer.texts().size(), 2u) << "a removed text's lines are freed";
  EXPECT_EQ(renderer.texts().renders(), 2 + wrapped->lines().size());
}

TEST_F(RendererCacheTest, AfterADeviceResetEverythingShownIsMadeAgain) {
  auto view = screen();
  view->insert(std::make_shared<platform::Image>("square.png", Size{64, 64}));
  addText(*view, "TAVIN");
  draw();
  renderer.deviceReset();
  EXPECT_EQ(renderer.images().size(), 0u);
  draw();
  EXPECT_EQ(renderer.images().size(), 1u);
  EXPECT_EQ(renderer.texts().renders(), 2u);
}

}  // namespace
