/*
 * Checks how font names resolve to installed files and how text measures in them, with libraries
 * built from the game's own font table. The results depend on the fonts of the machine running the
 * tests. Warnings are part of the behaviour checked, so some tests capture stderr around the calls
 * that may print one.
 */
#include "platform/sdl/text/font_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/game_description.h"

namespace {

using platform::sdl::FontLibrary;

// A font name as the game asks for it, and the face it must end up with.
struct FaceCase {
  const char* name;
  const char* fileStem;  // the installed face's file, e.g. ComicNeue-Bold

  // Test names show the case, not its bytes.
  friend void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }
};

class SystemFontTest : public testing::TestWithParam<FaceCase> {};

// The capture surrounds only the lookup, so a warning printed there fails the test even if a
// usable file comes back. Opening the font is checked as well, because an existing path alone does
// not prove it loads.
TEST_P(SystemFontTest, ResolvesToTheFreeFaceStandingInForIt) {
  const FontLibrary fonts{app::gameDescription().fonts};
  testing::internal::CaptureStderr();
  const std::filesystem::path file = fonts.fileFor(GetParam().name);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "warned of a missing face";
  EXPECT_EQ(file.stem().string(), GetParam().fileStem) << file;
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_NE(fonts.open(GetParam().name, 24), nullptr);
}

// The two spellings of Marker Felt show that case does not matter in a lookup.
INSTANTIATE_TEST_SUITE_P(Fonts, SystemFontTest,
                         testing::Values(FaceCase{"marker felt", "ComicNeue-Bold"},
                                         FaceCase{"Marker Felt", "ComicNeue-Bold"},
                                         FaceCase{"chalkduster", "CabinSketch-Bold"},
                                         FaceCase{"arial", "LiberationSans-Regular"}),
                         [](const testing::TestParamInfo<FaceCase>& info) {
                           std::string name = info.param.name;
                           // GoogleTest refuses spaces in test names, so "marker felt" becomes
                           // marker_felt.
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// Uses ratios and bounds rather than exact widths: doubling the size must give 1.9 to 2.1 times
// the width and height, and a line at size 40 must be between 36 and 80 high.
TEST(FontLibraryTest, MeasuresLongerTextWiderAndScalesWithSize) {
  const FontLibrary fonts{app::gameDescription().fonts};
  const double word = fonts.lineWidth("marker felt", 40, "Tavin");
  const double sentence = fonts.lineWidth("marker felt", 40, "Tavin sings on the radio");
  EXPECT_GT(word, 0);
  EXPECT_GT(sentence, word * 2);
  EXPECT_EQ(fonts.lineWidth("marker felt", 40, ""), 0);

  const double doubled = fonts.lineWidth("marker felt", 80, "Tavin");
  EXPECT_NEAR(doubled / word, 2.0, 0.1);
  const double height = fonts.lineHeight("marker felt", 40);
  EXPECT_GT(height, 40 * 0.9);
  EXPECT_LT(height, 40 * 2.0);
  EXPECT_NEAR(fonts.lineHeight("marker felt", 80) / height, 2.0, 0.1);
}

// Rounding 30.5 to a whole size would give the width of one neighbour and fail one of the two
// strict comparisons.
TEST(FontLibraryTest, FractionalSizesMeasureBetweenTheirNeighbours) {
  const FontLibrary fonts{app::gameDescription().fonts};
  const double at30 = fonts.lineWidth("arial", 30, "Question 12 of 50");
  const double at30half = fonts.lineWidth("arial", 30.5, "Question 12 of 50");
  const double at31 = fonts.lineWidth("arial", 31, "Question 12 of 50");
  EXPECT_GT(at30half, at30);
  EXPECT_LT(at30half, at31);
}

// Liberation Sans keeps Arial's advances: an Arial "M" at 100 px is 83.3 px wide.
TEST(FontLibraryTest, ArialStandInHasArialMetrics) {
  const FontLibrary fonts{app::gameDescription().fonts};
  EXPECT_NEAR(fonts.lineWidth("arial", 100, "M"), 83.3, 1.0);
}

// An unknown name still yields a file and a measurable width, with a warning that names the font.
TEST(FontLibraryTest, UnknownFontDegradesToWhatFontconfigOffers) {
  const FontLibrary fonts{app::gameDescription().fonts};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(fonts.fileFor("no such font anywhere").empty());
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("no such font anywhere"), std::string::npos) << warning;
  EXPECT_GT(fonts.lineWidth("no such font anywhere", 30, "abc"), 0);

  testing::internal::CaptureStderr();
  // Other text is measured this time, so the silence cannot come from a width remembered for
  // "abc".
  fonts.lineWidth("no such font anywhere", 30, "again");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "warned twice for one font";
}

// SDL_ttf is shared: one library going away must not close the fonts of another.
TEST(FontLibraryTest, OutlivesAnotherLibrary) {
  const FontLibrary survivor{app::gameDescription().fonts};
  const double before = survivor.lineWidth("arial", 30, "Tavin");
  {
    const FontLibrary other{app::gameDescription().fonts};
    other.lineWidth("arial", 30, "Tavin");
  }
  EXPECT_EQ(survivor.lineWidth("arial", 30, "Tavin"), before);
  // Size 31 has not been asked of the survivor before, so an answer kept from the earlier
  // measurement cannot hide a font library that was shut down.
  EXPECT_GT(survivor.lineWidth("arial", 31, "Tavin"), before);
}

}  // namespace
