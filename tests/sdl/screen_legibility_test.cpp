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
#include "platform/sdl/images/image_textures.h"
#include "platform/sdl/render/letterbox.h"
#include "platform/sdl/render/screenshot.h"
#include "platform/sdl/render/sdl_window.h"
#include "platform/sdl/render/stage_renderer.h"
#include "scenes/scene_names.h"
#include "scenes/scene_registry.h"
#include "support/game_fonts.h"
#include "support/game_harness.h"

namespace {

using platform::DisplayObject;
using platform::PixelSize;
using platform::Rect;
using platform::sdl::PixelImage;
using platform::sdl::Rgb;
using test_support::GameHarness;

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two of them.
double luminance(Rgb c) {
  const auto linear = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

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

  // Shown objects that draw something, in drawing order: the last one is on top.
  std::vector<std::shared_ptr<DisplayObject>> shownLeaves() const {
    std::vector<std::shared_ptr<DisplayObject>> leaves;
    const std::function<void(const platform::Group&)> walk = [&](const platform::Group& group) {
      for (const auto& child : group.children()) {
        if (!child->isVisible() || child->alpha() <= 0) continue;
        if (const auto inner = std::dynamic_pointer_cast<platform::Group>(child))
          walk(*inner);
        else
          leaves.push_back(child);
      }
    };
    walk(game->engine.stage.root());
    return leaves;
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

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A window of the frame in pixels, clipped to it.
struct PixelBox {
  int x0, y0, x1, y1;

  static PixelBox around(const Rect& content, const platform::sdl::Letterbox& box, int margin,
                         const PixelImage& frame) {
    const platform::Point a = box.toPixels({content.x, content.y});
    const platform::Point b = box.toPixels({content.x + content.width, content.y + content.height});
    return {std::max(0, static_cast<int>(a.x) - margin),
            std::max(0, static_cast<int>(a.y) - margin),
            std::min(frame.width, static_cast<int>(b.x) + margin + 1),
            std::min(frame.height, static_cast<int>(b.y) + margin + 1)};
  }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

struct TextContrast {
  int glyphPixels = 0;
  int aroundPixels = 0;
  double worst = 0;   // the 5th percentile over the pixels around the glyphs
  double median = 0;  // of the same
};

// How `text` stands out. Its glyphs are found by drawing the frame again with the text in
// another colour: a pixel the colour reaches is the glyphs' (fully covered where it moves all
// the way). The pixels around them are those within `reach` pixels of a glyph pixel that the
// colour does not reach: a rim drawn with the text, or whatever lies behind it. Each is
// compared with the glyphs' own colour as drawn.
TextContrast measure(GameOnScreen& screen, platform::Text& text, const PixelImage& shown) {
  const platform::sdl::Letterbox box = screen.letterbox();
  const platform::Color fill = text.tint();
  const platform::Color other{fill.r > 0.5 ? 0.0 : 1.0, fill.g > 0.5 ? 0.0 : 1.0,
                              fill.b > 0.5 ? 0.0 : 1.0};
  text.setTint(other);
  const PixelImage recoloured = screen.frame();
  text.setTint(fill);

  const double fontPixels = text.fontSize() * box.scale;
  const int reach = std::max(2, static_cast<int>(std::lround(fontPixels * 0.04)));
  const PixelBox area =
      PixelBox::around(text.contentBounds(), box, reach + static_cast<int>(fontPixels / 2), shown);
  const double moved[3] = {std::abs(fill.r - other.r) * 255, std::abs(fill.g - other.g) * 255,
                           std::abs(fill.b - other.b) * 255};
  const auto coverage = [&](int x, int y) {
    const Rgb a = shown.at(x, y), b = recoloured.at(x, y);
    return std::max({std::abs(a.r - b.r) / moved[0], std::abs(a.g - b.g) / moved[1],
                     std::abs(a.b - b.b) / moved[2]});
  };

  // Distance in pixels (3-4 chamfer, in thirds) from the nearest pixel the colour reaches.
  const int w = area.width(), h = area.height();
  constexpr int kFar = 1 << 20;
  std::vector<int> distance(static_cast<std::size_t>(w) * h, kFar);
  const auto at = [&](int x, int y) -> int& {
    return distance[static_cast<std::size_t>(y) * w + x];
  };
  TextContrast result;
  double glyphLuminance = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double c = coverage(area.x0 + x, area.y0 + y);
      if (c > 0.05) at(x, y) = 0;
      if (c >= 0.9) {
        ++result.glyphPixels;
        glyphLuminance += luminance(shown.at(area.x0 + x, area.y0 + y));
      }
    }
  }
  if (result.glyphPixels == 0) return result;
  glyphLuminance /= result.glyphPixels;
  const auto relax = [&](int x, int y, int dx, int dy, int step) {
    const int nx = x + dx, ny = y + dy;
    if (nx >= 0 && nx < w && ny >= 0 && ny < h) at(x, y) = std::min(at(x, y), at(nx, ny) + step);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      relax(x, y, -1, 0, 3), relax(x, y, 0, -1, 3), relax(x, y, -1, -1, 4), relax(x, y, 1, -1, 4);
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      relax(x, y, 1, 0, 3), relax(x, y, 0, 1, 3), relax(x, y, 1, 1, 4), relax(x, y, -1, 1, 4);
    }
  }
  std::vector<double> ratios;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (at(x, y) > 0 && at(x, y) <= 3 * reach)
        ratios.push_back(contrast(glyphLuminance, luminance(shown.at(area.x0 + x, area.y0 + y))));
    }
  }
  result.aroundPixels = static_cast<int>(ratios.size());
  if (ratios.empty()) return result;
  std::sort(ratios.begin(), ratios.end());
  result.worst = ratios[ratios.size() / 20];
  result.median = ratios[ratios.size() / 2];
  return result;
}

std::string describe(const platform::Text& text) {
  std::string shown = text.text().substr(0, 30);
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  return (text.name().empty() ? std::string("-") : text.name()) + " \"" + shown + "\"";
}

class ScreenLegibility : public test_support::WithGameFonts<::testing::TestWithParam<PixelSize>> {};

// WCAG's enhanced level for large text: 4.5:1 for at least 95 % of the pixels around every
// text a player can see. A text that something drawn later covers (the question under the
// wrong answer's shade, the result screen under the final panel) is dimmed on purpose and not
// counted; the title's words are in its pictures and it has no text objects.
TEST_P(ScreenLegibility, EveryVisibleTextStandsOutFromThePixelsAroundItsGlyphs) {
  const PixelSize size = GetParam();
  onEveryScreen(size, fonts(), TAVIN_ASSET_DIR, [&](const Screen& screen, GameOnScreen& shown) {
    const PixelImage frame = shown.frame();
    const auto leaves = shown.shownLeaves();
    int measured = 0;
    for (std::size_t i = 0; i < leaves.size(); ++i) {
      const auto text = std::dynamic_pointer_cast<platform::Text>(leaves[i]);
      if (!text || text->text().empty()) continue;
      const Rect bounds = text->contentBounds();
      const bool covered =
          std::any_of(leaves.begin() + static_cast<long>(i) + 1, leaves.end(),
                      [&](const auto& later) { return overlaps(bounds, later->contentBounds()); });
      if (covered) continue;
      const TextContrast c = measure(shown, *text, frame);
      ++measured;
      ASSERT_GT(c.glyphPixels, 10) << describe(*text) << ": no glyphs found";
      ASSERT_GT(c.aroundPixels, 10) << describe(*text);
      EXPECT_GE(c.worst, 4.5) << describe(*text) << " at " << size.width << " x " << size.height
                              << ": median " << c.median;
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
         {std::pair{file, "disc.png"}, std::pair{platform::sdl::hiResName(file), "disc@2x.png"}}) {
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
