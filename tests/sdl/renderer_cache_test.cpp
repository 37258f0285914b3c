// What the renderer keeps between frames: a texture per image file while something on the
// stage shows it, each text's lines rasterised once per change of what it shows, and a
// texture per look of a rounded rectangle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/game_description.h"
#include "platform/display/display_nodes.h"
#include "platform/display/stage.h"
#include "platform/sdl/render/draw_visitor.h"
#include "platform/sdl/render/letterbox.h"
#include "platform/sdl/render/screenshot.h"
#include "platform/sdl/render/sdl_window.h"
#include "platform/sdl/render/stage_renderer.h"
#include "platform/sdl/text/font_library.h"

namespace {

using platform::Size;
using platform::sdl::Rgb;

bool near(Rgb got, Rgb want) {
  return std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 &&
         std::abs(got.b - want.b) <= 3;
}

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
  // A rounded square over the content's centre.
  std::shared_ptr<platform::RoundedRect> addSquare(platform::Group& parent, platform::Color tint) {
    auto rect = parent.addRoundedRect(Size{300, 300}, 25);
    rect->setPosition(400, 600);
    rect->setTint(tint);
    return rect;
  }
  void draw() { renderer.draw(stage); }
  // The colour drawn at the content's centre in the last frame.
  Rgb centre() {
    const auto frame = platform::sdl::readPixels(window.renderer(), std::cerr);
    if (!frame) return {};
    const auto box = platform::sdl::Letterbox::fit(stage.contentSize(), {450, 1000});
    const platform::Point at = box.toPixels({400, 600});
    return frame->at(static_cast<int>(at.x), static_cast<int>(at.y));
  }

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

// Opacity is applied as the image is drawn: fading one in over many frames makes no texture
// per step, and each step shows.
TEST_F(RendererCacheTest, FadingAnImageKeepsOneTextureAndEveryStepShows) {
  auto view = screen();
  auto faded = std::make_shared<platform::Image>("white.png", Size{200, 200});
  faded->setPosition(400, 600);
  view->insert(faded);
  for (int step = 0; step <= 30; ++step) {
    SCOPED_TRACE(step);
    faded->setAlpha(step / 30.0);
    draw();
    EXPECT_LE(renderer.images().size(), 2u);
    EXPECT_NEAR(centre().r, std::lround(255 * step / 30.0), 3);
  }
  view->remove();
  draw();
  EXPECT_EQ(renderer.images().size(), 0u);
}

// A still frame copies an opaque photo without blending; faded, by itself or by its group, the
// same texture is blended, and back at full opacity it is copied again.
TEST_F(RendererCacheTest, AnOpaquePhotoIsCopiedWithoutBlendingUnlessItIsFaded) {
  platform::sdl::ImageTextures images(window.renderer(), TAVIN_ASSET_DIR, false);
  platform::sdl::TextTextures texts(window.renderer(), fonts);
  platform::sdl::ShapeTextures shapes(window.renderer());
  auto view = screen();
  auto photo = std::make_shared<platform::Image>("env1.jpg", Size{800, 1200});
  photo->setPosition(400, 600);
  view->insert(photo);
  const struct {
    double own, group;
    SDL_BlendMode mode;
  } frames[] = {{1, 1, SDL_BLENDMODE_NONE},
                {0.5, 1, SDL_BLENDMODE_BLEND},
                {1, 0.5, SDL_BLENDMODE_BLEND},
                {1, 1, SDL_BLENDMODE_NONE}};
  for (const auto& frame : frames) {
    SCOPED_TRACE(testing::Message() << frame.own << " x " << frame.group);
    photo->setAlpha(frame.own);
    view->setAlpha(frame.group);
    platform::sdl::DrawVisitor visitor(window.renderer(), images, texts, shapes, {});
    stage.root().accept(visitor);
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    ASSERT_EQ(SDL_GetTextureBlendMode(images.get("env1.jpg"), &mode), 0);
    EXPECT_EQ(mode, frame.mode);
    EXPECT_EQ(images.size(), 1u);
  }
}

// Every change of a rounded rectangle's colour or opacity shows in the next frame, and the
// texture it no longer needs is freed.
TEST_F(RendererCacheTest, ARoundedRectShowsEachNewColourAndOpacityInTheNextFrame) {
  auto view = screen();
  auto rect = addSquare(*view, platform::kRed);
  const struct {
    platform::Color tint;
    double alpha;
    Rgb seen;
  } looks[] = {
      {platform::kRed, 1, {255, 0, 0}},     {platform::kGreen, 1, {0, 255, 0}},
      {platform::kGreen, 0.25, {0, 64, 0}}, {platform::kWhite, 0.5, {128, 128, 128}},
      {platform::kRed, 1, {255, 0, 0}},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(testing::Message() << "alpha " << look.alpha << ", seen " << int{look.seen.r}
                                    << "," << int{look.seen.g} << "," << int{look.seen.b});
    rect->setTint(look.tint);
    rect->setAlpha(look.alpha);
    draw();
    EXPECT_TRUE(near(centre(), look.seen));
    EXPECT_EQ(renderer.shapes().size(), 1u);
  }
  view->remove();
  draw();
  EXPECT_EQ(renderer.shapes().size(), 0u);
}

// A rectangle made after another of the same size was freed (often at the same address) is
// drawn in its own colour, not the freed one's.
TEST_F(RendererCacheTest, ANewRoundedRectNeverTakesAFreedOnesTexture) {
  auto view = screen();
  auto first = addSquare(*view, platform::kRed);
  draw();
  first->remove();
  first.reset();
  for (int i = 0; i < 8; ++i) {
    auto next = addSquare(*view, platform::kGreen);
    draw();
    EXPECT_TRUE(near(centre(), {0, 255, 0}));
    next->remove();
  }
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
