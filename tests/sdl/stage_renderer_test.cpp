/*
 * Draws small stages through StageRenderer with SDL's software renderer and checks the pixels that
 * come out. The fixture owns the fonts and the stage: a test adds nodes in content units, render()
 * draws them once in a window of its own and reads the pixels back, and pixel() turns a content
 * point into the window pixel to look at. Both must be given the same window size, or the wrong
 * place is checked. Tests that draw twice with one renderer build the window and renderer
 * themselves. Saving screenshots as PNG files and the choice of image filters are tested towards
 * the end.
 */
#include "platform/sdl/render/stage_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/game_description.h"
#include "platform/display/display_nodes.h"
#include "platform/display/stage.h"
#include "platform/sdl/render/letterbox.h"
#include "platform/sdl/render/screenshot.h"
#include "platform/sdl/render/sdl_window.h"
#include "platform/sdl/text/font_library.h"

namespace {

using platform::Color;
using platform::Point;
using platform::Size;
using platform::sdl::PixelImage;
using platform::sdl::Rgb;

const std::filesystem::path kImages = std::filesystem::path(TAVIN_FIXTURE_DIR) / "render";
constexpr Size kContent{800, 1200};
// The width decides the scale: 450 / 800 = 0.5625, so the content is 675 pixels tall and the
// remaining 325 are shared by the two strips, about 162 each.
constexpr platform::PixelSize kTall{450, 1000};  // strips above and below

// The tolerance applies to each channel separately and absorbs rounding: half of 255 is 127.5,
// which may come out as 127 or 128.
bool near(Rgb got, Rgb want, int tolerance = 3) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

// Fractions are cut off, giving the pixel that contains the point: content (200, 300) on the
// default window lies at x 112.5 and is read from column 112.
testing::AssertionResult colourIs(const PixelImage& image, Point pixel, Rgb want) {
  const Rgb got = image.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
  if (near(got, want)) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "pixel (" << pixel.x << ", " << pixel.y << ") is " << int{got.r} << "," << int{got.g}
         << "," << int{got.b} << ", wanted " << int{want.r} << "," << int{want.g} << ","
         << int{want.b};
}

// Counts the pixels that pass the test from (x0, y0) up to but not including (x1, y1). The range
// is cut to the image, so callers may widen a box past the edges; an empty or reversed range
// counts 0.
int countPixels(const PixelImage& image, int x0, int y0, int x1, int y1,
                const std::function<bool(Rgb)>& test) {
  int count = 0;
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) count += test(image.at(x, y));
  }
  return count;
}

class StageRendererTest : public testing::Test {
 protected:
  // Each call opens a new window and renderer, so nothing loaded or reported by an earlier call
  // carries over. The renderer is declared after the window whose SDL renderer it uses, and so is
  // destroyed before it; the image is returned by value and outlives both.
  PixelImage render(platform::PixelSize window = kTall, bool hiRes = false) {
    const platform::sdl::SdlWindow shown({"render test", window, false, true});
    platform::sdl::StageRenderer renderer(shown.renderer(), fonts, kImages, hiRes);
    renderer.draw(stage);
    return *platform::sdl::readPixels(shown.renderer(), std::cerr);
  }

  // Where a content point lands on the default window.
  static Point pixel(Point content, platform::PixelSize window = kTall) {
    return platform::sdl::Letterbox::fit(kContent, window).toPixels(content);
  }

  // The node is already in its parent when it is returned, and parent and caller share it, so a
  // test can go on to set its tint, opacity or visibility before drawing. The tests' numbers treat
  // the position as the centre of the node.
  template <typename T, typename... Args>
  std::shared_ptr<T> add(platform::Group& parent, Point at, Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    object->setPosition(at.x, at.y);
    parent.insert(object);
    return object;
  }

  std::shared_ptr<platform::Text> addText(const std::string& text, Point at, Color color) {
    auto shown = add<platform::Text>(stage.scenes(), at, fonts, text, "arial", 100.0, 0.0);
    shown->setTint(color);
    return shown;
  }

  // The fonts must be declared before the stage: members are built in this order and destroyed in
  // reverse, and the stage is constructed with the fonts.
  platform::sdl::FontLibrary fonts{app::gameDescription().fonts};
  platform::Stage stage{kContent, fonts};
};

}  // namespace

namespace platform {
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand in platform,
// outside the unnamed namespace, for a failing case to show its window as 450x1000.
void PrintTo(const PixelSize& size, std::ostream* os) {
  *os << size.width << "x" << size.height;
}
}  // namespace platform

namespace {

class LetterboxTest : public StageRendererTest,
                      public testing::WithParamInterface<platform::PixelSize> {};

// Content filling its whole area, and an image reaching far past it underneath.
TEST_P(LetterboxTest, StripsBesideTheContentStayBlack) {
  const platform::PixelSize window = GetParam();
  // The image reaches from -1100 to 1900 across and from -900 to 2100 down, far beyond the content
  // on every side. The white rectangle covers it within the content, so its colour could only show
  // in the strips, if drawing were not confined to the content.
  add<platform::Image>(stage.scenes(), {400, 600}, "square.png", Size{3000, 3000});
  add<platform::RoundedRect>(stage.scenes(), {400, 600}, Size{800, 1200}, 0.0);
  const PixelImage image = render(window);
  ASSERT_EQ(image.width, window.width);
  ASSERT_EQ(image.height, window.height);

  const auto box = platform::sdl::Letterbox::fit(kContent, window);
  // The middle of the left and top strips. At 900 x 1200 the scale is 1 and 50 pixels remain on
  // each side, so columns 25 and 900 - 1 - 25 = 874 are read.
  const double stripX = box.offsetX / 2, stripY = box.offsetY / 2;
  EXPECT_TRUE(colourIs(image, pixel({400, 600}, window), {255, 255, 255}));
  // Two units in from opposite corners, to show that keeping the strips black does not cut into
  // the content.
  EXPECT_TRUE(colourIs(image, pixel({2, 2}, window), {255, 255, 255}));
  EXPECT_TRUE(colourIs(image, pixel({798, 1198}, window), {255, 255, 255}));
  // A window in the content's own proportions, such as 800 x 1200, has no strips to look at; from
  // 2 pixels on, half the strip is at least one whole pixel inside it.
  if (box.offsetX >= 2) {
    EXPECT_TRUE(colourIs(image, {stripX, window.height / 2.0}, {0, 0, 0}));
    EXPECT_TRUE(colourIs(image, {window.width - 1 - stripX, window.height / 2.0}, {0, 0, 0}));
  }
  if (box.offsetY >= 2) {
    EXPECT_TRUE(colourIs(image, {window.width / 2.0, stripY}, {0, 0, 0}));
    EXPECT_TRUE(colourIs(image, {window.width / 2.0, window.height - 1 - stripY}, {0, 0, 0}));
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxTest,
                         testing::Values(platform::PixelSize{900, 1200}, kTall,
                                         platform::PixelSize{800, 1200},
                                         platform::PixelSize{1080, 1920}),
                         [](const testing::TestParamInfo<platform::PixelSize>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// One file, whether double resolution is asked for, and the colour that must then appear. The
// colour tells which file was loaded: square.png is expected red when plain and blue in double
// resolution.
struct ImageCase {
  const char* file;
  bool hiRes;
  Rgb colour;

  friend void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.file << (c.hiRes ? " hiRes" : "");
  }
};

class ImageFileTest : public StageRendererTest, public testing::WithParamInterface<ImageCase> {};

TEST_P(ImageFileTest, DrawsTheDoubleResolutionFileOnlyWhenAskedAndPresent) {
  add<platform::Image>(stage.scenes(), {200, 300}, GetParam().file, Size{64, 64});
  const PixelImage image = render(kTall, GetParam().hiRes);
  EXPECT_TRUE(colourIs(image, pixel({200, 300}), GetParam().colour));
  // The image covers y 268 to 332. Were the larger file drawn at twice that size it would reach
  // 364, and the pixel at 360 would no longer be black.
  EXPECT_TRUE(colourIs(image, pixel({200, 360}), {0, 0, 0})) << "drawn larger than its size";
}

INSTANTIATE_TEST_SUITE_P(Files, ImageFileTest,
                         testing::Values(ImageCase{"square.png", false, {255, 0, 0}},
                                         ImageCase{"square.png", true, {0, 0, 255}},
                                         ImageCase{"white.png", true, {255, 255, 255}}),
                         [](const testing::TestParamInfo<ImageCase>& info) {
                           // Test names may not contain a dot, so the extension is dropped:
                           // square.png becomes square_hiRes or square_plain.
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           return name + (info.param.hiRes ? "_hiRes" : "_plain");
                         });

TEST_F(StageRendererTest, TintMultipliesTheImageColour) {
  add<platform::Image>(stage.scenes(), {200, 300}, "white.png", Size{100, 100})
      ->setTint({1, 0.5, 0});
  // The red square keeps no green or blue although their tint is 1, since a tint can only scale
  // what the image has: 255 x 0.5 and 0 x 1.
  add<platform::Image>(stage.scenes(), {600, 300}, "square.png", Size{100, 100})
      ->setTint({0.5, 1, 1});
  const PixelImage image = render();
  EXPECT_TRUE(colourIs(image, pixel({200, 300}), {255, 128, 0}));
  EXPECT_TRUE(colourIs(image, pixel({600, 300}), {128, 0, 0}));
}

// Covers three ways of not being drawn: an invisible image, children that are visible themselves
// but sit in an invisible group, and an image with opacity 0.
TEST_F(StageRendererTest, HiddenObjectsAndWhatTheyHoldAreNotDrawn) {
  add<platform::Image>(stage.scenes(), {100, 100}, "white.png", Size{100, 100})->setVisible(false);
  auto hiddenGroup = add<platform::Group>(stage.scenes(), {0, 0});
  hiddenGroup->setVisible(false);
  add<platform::Image>(*hiddenGroup, {300, 100}, "white.png", Size{100, 100});
  add<platform::RoundedRect>(*hiddenGroup, {500, 100}, Size{100, 100}, 10.0);
  add<platform::Image>(stage.scenes(), {700, 100}, "white.png", Size{100, 100})->setAlpha(0);
  // A visible image from the same file. Without it the black pixels above would prove nothing, as
  // they would also be black if white.png failed to load.
  add<platform::Image>(stage.scenes(), {100, 300}, "white.png", Size{100, 100});
  const PixelImage image = render();
  for (const double x : {100, 300, 500, 700}) {
    EXPECT_TRUE(colourIs(image, pixel({x, 100}), {0, 0, 0})) << "at content x " << x;
  }
  EXPECT_TRUE(colourIs(image, pixel({100, 300}), {255, 255, 255}));
}

// The group sits at (400, 600) at twice the size, half transparent: its child at (50, 0),
// 64 units wide, covers content x 436 to 564.
TEST_F(StageRendererTest, GroupsPassTheirTransformAndOpacityToChildren) {
  auto group = add<platform::Group>(stage.scenes(), {400, 600});
  group->setScale(2, 2);
  group->setAlpha(0.5);
  add<platform::Image>(*group, {50, 0}, "white.png", Size{64, 64});
  const PixelImage image = render();
  EXPECT_TRUE(colourIs(image, pixel({500, 600}), {128, 128, 128}));
  // Near the lower left corner of the child, which covers y 536 to 664. If the scale moved the
  // child but did not enlarge it, it would start at x 468 and this pixel would be black.
  EXPECT_TRUE(colourIs(image, pixel({445, 655}), {128, 128, 128}));
  EXPECT_TRUE(colourIs(image, pixel({425, 600}), {0, 0, 0}));
  EXPECT_TRUE(colourIs(image, pixel({575, 600}), {0, 0, 0}));
}

// An image's own opacity and its group's multiply: 0.5 x 0.5 of white over black.
TEST_F(StageRendererTest, AnImagesOwnOpacityCombinesWithItsGroups) {
  auto group = add<platform::Group>(stage.scenes(), {0, 0});
  group->setAlpha(0.5);
  add<platform::Image>(*group, {200, 300}, "white.png", Size{100, 100})->setAlpha(0.5);
  add<platform::Image>(stage.scenes(), {600, 300}, "white.png", Size{100, 100})->setAlpha(0.25);
  // Added after the faded images and expected at full white, so their opacity must not carry over
  // to another image that uses the same file.
  add<platform::Image>(stage.scenes(), {400, 800}, "white.png", Size{100, 100});
  const PixelImage image = render();
  EXPECT_TRUE(colourIs(image, pixel({200, 300}), {64, 64, 64}));
  EXPECT_TRUE(colourIs(image, pixel({600, 300}), {64, 64, 64}));
  EXPECT_TRUE(colourIs(image, pixel({400, 800}), {255, 255, 255}));
}

TEST_F(StageRendererTest, RoundedRectFillsInsideItsRoundedCorners) {
  // 400 x 300 about (400, 600): x 200..600, y 450..750, corners of radius 80.
  add<platform::RoundedRect>(stage.scenes(), {400, 600}, Size{400, 300}, 80.0)->setTint({0, 1, 0});
  add<platform::RoundedRect>(stage.scenes(), {400, 1000}, Size{200, 100}, 20.0)->setAlpha(0.5);
  const PixelImage image = render();
  EXPECT_TRUE(colourIs(image, pixel({400, 600}), {0, 255, 0}));
  EXPECT_TRUE(colourIs(image, pixel({205, 600}), {0, 255, 0})) << "edge between the corners";
  EXPECT_TRUE(colourIs(image, pixel({400, 455}), {0, 255, 0}));
  // Each point is 6 units in from two sides, inside the plain rectangle but outside the curve. For
  // (206, 456) the corner's circle is centred at (280, 530), 74 units away both ways or about 105
  // in a straight line, more than the radius of 80.
  for (const Point corner : {Point{206, 456}, Point{594, 456}, Point{206, 744}, Point{594, 744}}) {
    EXPECT_TRUE(colourIs(image, pixel(corner), {0, 0, 0}))
        << "corner " << corner.x << "," << corner.y << " not rounded off";
  }
  EXPECT_TRUE(colourIs(image, pixel({400, 1000}), {128, 128, 128}));
}

TEST_F(StageRendererTest, TextIsDrawnInItsColourWithinItsBox) {
  const auto white = addText("TAVIN", {400, 300}, platform::kWhite);
  // The texts stand 500 units apart, about 281 pixels, because the wide search around one below
  // must not meet the other.
  const auto red = addText("HITS", {400, 800}, {1, 0, 0});
  const PixelImage image = render();

  const auto bright = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  const auto reddish = [](Rgb p) { return p.r > 150 && p.g < 60 && p.b < 60; };
  const auto any = [](Rgb p) { return p.r + p.g + p.b > 30; };
  // Each lambda has a type of its own, so both are wrapped in std::function to give the list a
  // single element type.
  for (const auto& [text, inColour] : {std::pair{white, std::function<bool(Rgb)>(bright)},
                                       std::pair{red, std::function<bool(Rgb)>(reddish)}}) {
    const platform::Rect b = text->contentBounds();
    const Point a = pixel({b.x, b.y}), z = pixel({b.x + b.width, b.y + b.height});
    const int area = static_cast<int>((z.x - a.x) * (z.y - a.y));
    const int x0 = static_cast<int>(a.x), y0 = static_cast<int>(a.y);
    const int x1 = static_cast<int>(std::ceil(z.x)), y1 = static_cast<int>(std::ceil(z.y));
    // Letters leave much of their box empty, so one pixel in twenty in the full colour is enough.
    EXPECT_GT(countPixels(image, x0, y0, x1, y1, inColour), area / 20) << text->text();
    // Nothing spills far past the box (anti-aliasing may reach a pixel or two).
    const int inside = countPixels(image, x0 - 2, y0 - 2, x1 + 2, y1 + 2, any);
    // The second count reaches 40 pixels out instead of 2. If both are equal, nothing is lit in
    // the ring between them.
    const int around = countPixels(image, x0 - 40, y0 - 40, x1 + 40, y1 + 40, any);
    EXPECT_EQ(around, inside) << text->text() << " drawn outside its box";
  }
}

TEST_F(StageRendererTest, LinesOfWrappedTextAreStackedAndCentred) {
  const auto text = addText("I\nI", {400, 600}, platform::kWhite);
  const PixelImage image = render();
  const platform::Rect b = text->contentBounds();
  const auto bright = [](Rgb p) { return p.r > 200; };
  // A narrow "I" centred in each line's half of the box, none at the box's sides.
  const Point topLeft = pixel({b.x, b.y}), mid = pixel({b.x + b.width, b.y + b.height / 2}),
              bottomRight = pixel({b.x + b.width, b.y + b.height});
  // The content's middle column, 400 x 0.5625 = 225. The upper and lower halves of the box are
  // each searched from 215 to 234, so two lines drawn on top of each other would leave one half
  // short.
  const int cx = static_cast<int>(pixel({400, 0}).x);
  EXPECT_GT(countPixels(image, cx - 10, static_cast<int>(topLeft.y), cx + 10,
                        static_cast<int>(mid.y), bright),
            50);
  EXPECT_GT(countPixels(image, cx - 10, static_cast<int>(mid.y), cx + 10,
                        static_cast<int>(bottomRight.y), bright),
            50);
  EXPECT_EQ(countPixels(image, static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), cx - 25,
                        static_cast<int>(bottomRight.y), bright),
            0);
}

TEST_F(StageRendererTest, MissingImageIsReportedOnceAndDrawsNothing) {
  add<platform::Image>(stage.scenes(), {200, 300}, "nowhere.png", Size{64, 64});
  // Both draws must go through one renderer, as it is the renderer that has to remember the
  // failure; render() would start afresh each time. Capturing begins after the set-up, so only
  // messages from drawing are counted, one newline for each.
  const platform::sdl::SdlWindow shown({"render test", kTall, false, true});
  platform::sdl::StageRenderer renderer(shown.renderer(), fonts, kImages, false);
  testing::internal::CaptureStderr();
  renderer.draw(stage);
  renderer.draw(stage);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("nowhere.png"), std::string::npos);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  const PixelImage image = *platform::sdl::readPixels(shown.renderer(), std::cerr);
  EXPECT_TRUE(colourIs(image, pixel({200, 300}), {0, 0, 0}));
}

TEST_F(StageRendererTest, DrawsAgainAfterTheDeviceWasReset) {
  add<platform::Image>(stage.scenes(), {200, 300}, "square.png", Size{64, 64});
  addText("TAVIN", {400, 800}, platform::kWhite);
  const platform::sdl::SdlWindow shown({"render test", kTall, false, true});
  platform::sdl::StageRenderer renderer(shown.renderer(), fonts, kImages, false);
  renderer.draw(stage);
  const PixelImage before = *platform::sdl::readPixels(shown.renderer(), std::cerr);
  // After a device reset the textures made before can no longer be relied on, so the next draw has
  // to make the image and the text again.
  renderer.deviceReset();
  renderer.draw(stage);
  const PixelImage after = *platform::sdl::readPixels(shown.renderer(), std::cerr);
  // Comparing the frames alone would also pass if both were blank, so the image's red is checked
  // first.
  EXPECT_TRUE(colourIs(after, pixel({200, 300}), {255, 0, 0}));
  EXPECT_EQ(after.rgb, before.rgb);
}

TEST_F(StageRendererTest, ScreenshotIsAPngInFoldersMadeForIt) {
  add<platform::RoundedRect>(stage.scenes(), {400, 600}, Size{760, 1160}, 40.0)
      ->setTint({0.2, 0.1, 0.4});
  add<platform::Image>(stage.scenes(), {400, 300}, "square.png", Size{200, 200});
  add<platform::Image>(stage.scenes(), {400, 600}, "white.png", Size{200, 200})
      ->setTint({1, 0.5, 0});
  addText("Tavin Trivia", {400, 900}, platform::kWhite);
  // The process's own folder: two runs of the suite may share the temporary one.
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) /
                                     ("tavin-render-" + std::to_string(::getpid())) / "nested" /
                                     "stage.png";
  // Removes what an earlier run may have left, so that savePng has to create the folder itself.
  std::filesystem::remove_all(file.parent_path());
  ASSERT_TRUE(platform::sdl::savePng(render(), file, std::cerr));
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  // A PNG file begins with a non-text byte followed by these three letters. The array starts as
  // zeros, so a missing or shorter file fails the comparison.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove_all(file.parent_path().parent_path());
}

TEST_F(StageRendererTest, ScreenshotToAnUnwritablePlaceFailsWithAMessage) {
  const std::filesystem::path blocker =
      std::filesystem::path(testing::TempDir()) / ("tavin-file-" + std::to_string(::getpid()));
  // The unnamed stream is closed at the end of this statement, so the file exists before savePng
  // runs. A path that goes through a regular file cannot be created, whatever rights the process
  // has.
  std::ofstream(blocker) << "a file, not a folder";
  std::ostringstream errors;
  EXPECT_FALSE(platform::sdl::savePng(render(), blocker / "shot.png", errors));
  EXPECT_NE(errors.str().find("tavin-file"), std::string::npos) << errors.str();
  std::filesystem::remove(blocker);
}

}  // namespace

namespace {

// Each draw samples by the way it scales the picture: the magnification filter where it is
// drawn larger, the minification filter where smaller. Larger: a two-texel image, black then
// white, stretched over 400 content units; just left of the middle, nearest sampling is still
// black while linear sampling is already grey. Smaller: 256 one-texel stripes, black and white
// by turns, drawn over 40 pixels; nearest sampling picks whole stripes, linear blends
// neighbours into greys. Stretched, each in a frame of its own: the stripes drawn larger one way
// and smaller the other, narrow and tall or wide and short, so sampled as larger. Start-up asks
// for nearest larger and linear smaller.
TEST_F(StageRendererTest, ImagesAreSampledWithTheirOwnFilter) {
  using platform::ImageFilter;
  // This window has the content's own size, so one unit is one pixel and the counts below can be
  // worked out directly.
  const platform::PixelSize window{800, 1200};
  // The two texels fill x 200 to 400 and 400 to 600, with their centres at 300 and 500. At 360
  // linear sampling is 60 / 200 = 0.3 of the way to white, a red value of about 77, while nearest
  // sampling is still 0.
  const Point justLeftOfMiddle = pixel({400 - 40, 600}, window);
  struct Case {
    platform::ImageFilters filters;
    bool greyLarger;
    bool greySmaller;
  };
  // The larger result follows the magnification filter alone and the smaller one the minification
  // filter alone. The two mixed rows would fail if the filters were swapped or one were used for
  // both.
  const Case cases[] = {
      {{ImageFilter::Nearest, ImageFilter::Nearest}, false, false},
      {{ImageFilter::Nearest, ImageFilter::Linear}, false, true},
      {{ImageFilter::Linear, ImageFilter::Nearest}, true, false},
      {{ImageFilter::Linear, ImageFilter::Linear}, true, true},
  };
  const auto isGrey = [](Rgb c) { return c.r > 40 && c.r < 215; };
  for (const auto& [filters, greyLarger, greySmaller] : cases) {
    SCOPED_TRACE("magnification " + std::to_string(filters.magnification == ImageFilter::Linear) +
                 ", minification " + std::to_string(filters.minification == ImageFilter::Linear));
    stage.scenes().removeChildren();
    auto larger =
        add<platform::Image>(stage.scenes(), {400, 600}, "black-white.png", Size{400, 100});
    larger->setFilters(filters);
    auto smaller =
        add<platform::Image>(stage.scenes(), {400, 900}, "fine-stripes.png", Size{40, 40});
    smaller->setFilters(filters);
    const PixelImage image = render(window);
    const Rgb got =
        image.at(static_cast<int>(justLeftOfMiddle.x), static_cast<int>(justLeftOfMiddle.y));
    EXPECT_EQ(isGrey(got), greyLarger) << "larger: red channel " << int{got.r};
    const Point middle = pixel({400, 900}, window);
    const int y = static_cast<int>(middle.y);
    // The image covers x 380 to 420. Only the 30 pixels from 385 on are read, so its blended edges
    // cannot count as grey.
    const int x0 = static_cast<int>(middle.x) - 15, x1 = static_cast<int>(middle.x) + 15;
    const int grey = countPixels(image, x0, y, x1, y + 1, isGrey);
    EXPECT_EQ(grey > 0, greySmaller) << "smaller: " << grey << " grey pixels of " << x1 - x0;
    // Enlarging in one direction is enough for the magnification filter to be expected, even
    // though at 40 pixels wide more than six stripes fall on each pixel.
    for (const Size stretch : {Size{40, 600}, Size{600, 40}}) {
      stage.scenes().removeChildren();
      add<platform::Image>(stage.scenes(), {400, 600}, "fine-stripes.png", stretch)
          ->setFilters(filters);
      const Point centre = pixel({400, 600}, window);
      const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
      const int stretched = countPixels(render(window), cx - 15, cy, cx + 15, cy + 1, isGrey);
      EXPECT_EQ(stretched > 0, greyLarger) << "stretched to " << stretch.width << " x "
                                           << stretch.height << ": " << stretched << " grey pixels";
    }
    // The same file drawn smaller and larger in one frame: SDL sends a frame's draws together,
    // and each must still be sampled with its own filter.
    stage.scenes().removeChildren();
    // The same place and size as the smaller image above, so its ranges x0, x1 and y are used
    // again. The other image covers x 80 to 120 and does not overlap it.
    add<platform::Image>(stage.scenes(), {400, 900}, "fine-stripes.png", Size{40, 40})
        ->setFilters(filters);
    add<platform::Image>(stage.scenes(), {100, 600}, "fine-stripes.png", Size{40, 600})
        ->setFilters(filters);
    const PixelImage both = render(window);
    const int smallerBeside = countPixels(both, x0, y, x1, y + 1, isGrey);
    EXPECT_EQ(smallerBeside > 0, greySmaller) << "smaller, in a frame with a larger draw";
    const Point side = pixel({100, 600}, window);
    const int sx = static_cast<int>(side.x), sy = static_cast<int>(side.y);
    const int largerBeside = countPixels(both, sx - 15, sy, sx + 15, sy + 1, isGrey);
    EXPECT_EQ(largerBeside > 0, greyLarger) << "larger, in a frame with a smaller draw";
  }
}

}  // namespace
