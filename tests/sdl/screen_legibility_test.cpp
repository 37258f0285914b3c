// What a player sees on every screen, measured on the frames the real renderer draws: each
// text stands out from the pixels around its glyphs, and the full-screen pictures keep their
// proportions on every screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/config.h"
#include "platform/display/display_nodes.h"
#include "platform/files/hi_res_name.h"
#include "platform/sdl/images/image_textures.h"
#include "platform/sdl/render/letterbox.h"
#include "platform/sdl/render/screenshot.h"
#include "platform/sdl/render/sdl_window.h"
#include "platform/sdl/render/stage_renderer.h"
#include "platform/sdl/render/text_contrast.h"
#include "scenes/scene_names.h"
#include "scenes/scene_registry.h"
#include "support/game_fonts.h"
#include "support/game_harness.h"

namespace {

using platform::DisplayObject;
using platform::PixelSize;
using platform::Rect;
using platform::sdl::PixelImage;
using platform::sdl::TextContrast;
using test_support::GameHarness;

// The whole game on one screen size, drawn by the real renderer offscreen (software, so the
// pixels are the same everywhere), its pictures from `images`.
class GameOnScreen {
 public:
  GameOnScreen(PixelSize screen, const platform::sdl::FontLibrary& fonts,
               const std::filesystem::path& images)
      : config(app::configureDisplay(screen)),
        game(std::make_unique<GameHarness>(config, &fonts)),
        window({"legibility test", screen, false, true}),
        renderer(window.renderer(), fonts, images, config.hiRes) {
    EXPECT_EQ(game->start(scenes::registerScenes), 0) << game->errors.str();
    game->advance(100);
  }

  PixelImage frame() {
    renderer.draw(game->engine.stage);
    return *platform::sdl::readPixels(window.renderer(), std::cerr);
  }

  platform::sdl::Letterbox letterbox() const { return renderer.letterbox(game->engine.stage); }

  std::vector<std::shared_ptr<DisplayObject>> shownLeaves() const {
    return platform::sdl::shownLeaves(game->engine.stage);
  }

  platform::DisplayConfig config;
  std::unique_ptr<GameHarness> game;
  platform::sdl::SdlWindow window;
  platform::sdl::StageRenderer renderer;
};

// The screens a player meets, each reached by playing from the title.
struct Screen {
  const char* name;
  std::function<void(GameHarness&)> reach;
};

void tap(GameHarness& game, const std::string& name, int thenWait) {
  ASSERT_TRUE(game.tap(name)) << "nothing shown is named " << name;
  game.advance(thenWait);
}

// Question 1's right answer is the third; the result screen's next button is `answer1`.
void toQuestion(GameHarness& game) {
  tap(game, "start", 400);
}

void toFinalPanel(GameHarness& game) {
  game.engine.scenes.request(scenes::questionScene(50));
  game.advance(100);
  game.ctx().state.numberCorrect = 44;
  tap(game, "answer4", 1000);  // right: the result screen, its next button in place
  tap(game, "answer1", 4100);  // the final panel with its buttons
}

const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = {
      {"title", [](GameHarness&) {}},
      {"question with a hint",
       [](GameHarness& g) {
         toQuestion(g);
         tap(g, "hint", 100);
       }},
      {"question with WRONG!",
       [](GameHarness& g) {
         toQuestion(g);
         tap(g, "answer1", 100);
       }},
      // The smallest praise (40) and the largest (85).
      {"result with the smallest praise",
       [](GameHarness& g) {
         toQuestion(g);
         g.random.queued = {12};
         tap(g, "answer3", 1000);
       }},
      {"result with the largest praise",
       [](GameHarness& g) {
         toQuestion(g);
         g.random.queued = {3};
         tap(g, "answer3", 1000);
       }},
      // The longest consolation: four lines.
      {"result with consolation",
       [](GameHarness& g) {
         toQuestion(g);
         g.random.queued = {5};
         tap(g, "answer1", 1200 + 1000);
       }},
      {"final panel", toFinalPanel},
      {"review panel",
       [](GameHarness& g) {
         toFinalPanel(g);
         tap(g, "no", 100);
       }},
  };
  return all;
}

// Plays to each screen in turn on a fresh game and hands it over as the player would see it.
void onEveryScreen(PixelSize size, const platform::sdl::FontLibrary& fonts,
                   const std::filesystem::path& images,
                   const std::function<void(const Screen&, GameOnScreen&)>& check) {
  for (const Screen& screen : screens()) {
    SCOPED_TRACE(screen.name);
    GameOnScreen shown(size, fonts, images);
    screen.reach(*shown.game);
    check(screen, shown);
  }
}

std::string sizeName(const testing::TestParamInfo<PixelSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

std::string describe(const platform::Text& text) {
  std::string shown = text.text().substr(0, 30);
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  return (text.name().empty() ? std::string("-") : text.name()) + " \"" + shown + "\"";
}

class ScreenLegibility : public test_support::WithGameFonts<::testing::TestWithParam<PixelSize>> {};

// WCAG's enhanced level for large text for at least 95 % of the pixels around every text a
// player can see. A text that something drawn later covers (the question under the
// wrong answer's shade, the result screen under the final panel) is dimmed on purpose and not
// counted; the title's words are in its pictures and it has no text objects.
TEST_P(ScreenLegibility, EveryVisibleTextStandsOutFromThePixelsAroundItsGlyphs) {
  const PixelSize size = GetParam();
  onEveryScreen(size, fonts(), TAVIN_ASSET_DIR, [&](const Screen& screen, GameOnScreen& shown) {
    const PixelImage frame = shown.frame();
    int measured = 0;
    for (const auto& [text, art] : platform::sdl::uncoveredTexts(shown.game->engine.stage)) {
      const TextContrast c = platform::sdl::measureContrast(*text, frame, shown.letterbox(),
                                                            [&] { return shown.frame(); });
      ++measured;
      ASSERT_GT(c.glyphPixels, 10) << describe(*text) << ": no glyphs found";
      ASSERT_GT(c.aroundPixels, 10) << describe(*text);
      EXPECT_GE(c.worst, platform::sdl::kLegibleContrast)
          << describe(*text) << " at " << size.width << " x " << size.height << ": median "
          << c.median;
      std::cout << size.width << "x" << size.height << " " << screen.name << ": " << describe(*text)
                << " contrast 5th percentile " << c.worst << ", median " << c.median << '\n';
    }
    if (std::string(screen.name) != "title") {
      EXPECT_GT(measured, 0) << "no text measured";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ScreenLegibility,
                         testing::Values(PixelSize{450, 800}, PixelSize{1080, 1920}), sizeName);

// What the game's full-screen pictures are replaced with: a white disc on black, 9:16 as they
// are, the disc half the picture's width across. The plain file is smaller than any screen
// here, so it is drawn enlarged; the "@2x" one larger, so it is first scaled down to what the
// crop needs.
constexpr double kDiscPictureAspect = 9.0 / 16, kDiscShareOfWidth = 0.5;
constexpr int kPlainDiscWidth = 360, kDoubleDiscWidth = 2160;

PixelImage discPicture(int width) {
  const int height = static_cast<int>(std::lround(width / kDiscPictureAspect));
  const double radius = width * kDiscShareOfWidth / 2;
  PixelImage image{width, height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 0)};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const double dx = x + 0.5 - image.width / 2.0, dy = y + 0.5 - image.height / 2.0;
      if (dx * dx + dy * dy <= radius * radius) {
        const auto i = (static_cast<std::size_t>(y) * image.width + x) * 3;
        image.rgb[i] = image.rgb[i + 1] = image.rgb[i + 2] = 255;
      }
    }
  }
  return image;
}

// The disc's extent on the frame: the box of the pixels brighter than half the brightest.
Rect litBox(const PixelImage& frame) {
  int brightest = 0;
  for (std::uint8_t v : frame.rgb) brightest = std::max<int>(brightest, v);
  int x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (frame.at(x, y).g * 2 <= brightest) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  return {static_cast<double>(x0), static_cast<double>(y0), x1 - x0 + 1.0, y1 - y0 + 1.0};
}

class PictureProportions : public test_support::WithGameFonts<::testing::TestWithParam<PixelSize>> {
 protected:
  void SetUp() override {
    // A fresh folder of its own: the screen shapes, and two whole runs of the suite, may run
    // side by side.
    const PixelSize size = GetParam();
    std::string folder = (std::filesystem::path(testing::TempDir()) /
                          ("disc-pictures-" + std::to_string(size.width) + "x" +
                           std::to_string(size.height) + "-XXXXXX"))
                             .string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr) << folder;
    pictures_ = folder;
    ASSERT_TRUE(
        platform::sdl::savePng(discPicture(kPlainDiscWidth), pictures_ / "disc.png", std::cerr));
    ASSERT_TRUE(platform::sdl::savePng(discPicture(kDoubleDiscWidth), pictures_ / "disc@2x.png",
                                       std::cerr));
  }
  void TearDown() override { std::filesystem::remove_all(pictures_); }

  // A full-screen picture's file and its "@2x" file become the discs.
  void replace(const std::string& file) {
    for (const auto& [name, disc] :
         {std::pair{file, "disc.png"}, std::pair{platform::hiResName(file), "disc@2x.png"}}) {
      std::filesystem::remove(pictures_ / name);
      std::filesystem::create_symlink(disc, pictures_ / name);
    }
  }

  std::filesystem::path pictures_;
};

// Each full-screen picture of each screen, drawn alone: its disc stays round and sits on the
// picture's centre (cropped evenly), from a 3:4 tablet to a 9:20 phone, from the plain files
// and from the "@2x" ones.
TEST_P(PictureProportions, FullScreenPicturesScaleEquallyBothWaysAndCropEvenly) {
  onEveryScreen(GetParam(), fonts(), pictures_, [&](const Screen&, GameOnScreen& shown) {
    const auto leaves = shown.shownLeaves();
    const platform::Size area = shown.game->engine.stage.contentSize();
    int checked = 0;
    for (const auto& leaf : leaves) {
      const auto picture = std::dynamic_pointer_cast<platform::Image>(leaf);
      if (!picture || picture->size().width != area.width || picture->size().height != area.height)
        continue;
      SCOPED_TRACE(picture->name() + " " + picture->file());
      replace(picture->file());
      for (const auto& other : leaves) other->setVisible(other == leaf);
      const Rect disc = litBox(shown.frame());
      for (const auto& other : leaves) other->setVisible(true);
      ++checked;

      const platform::sdl::Letterbox box = shown.letterbox();
      const Rect placed = picture->contentBounds();
      const platform::Point centre =
          box.toPixels({placed.x + placed.width / 2, placed.y + placed.height / 2});
      const double tolerance = std::max(2.0, disc.width * 0.01);
      EXPECT_NEAR(disc.width, disc.height, tolerance)
          << "the disc is " << disc.width << " x " << disc.height << " pixels";
      EXPECT_NEAR(disc.x + disc.width / 2, centre.x, 1.5);
      EXPECT_NEAR(disc.y + disc.height / 2, centre.y, 1.5);
      // Covered: the disc is as large as the wider of the two fits would make it.
      const double coveringWidth = std::max(placed.width, placed.height * kDiscPictureAspect);
      EXPECT_NEAR(disc.width, coveringWidth * kDiscShareOfWidth * box.scale, tolerance);
    }
    EXPECT_GT(checked, 0) << "no full-screen picture shown";
  });
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, PictureProportions,
                         testing::Values(PixelSize{900, 1200}, PixelSize{1536, 2048},
                                         PixelSize{1080, 1920}, PixelSize{900, 2000},
                                         PixelSize{1080, 2400}),
                         sizeName);

}  // namespace
