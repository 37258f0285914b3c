#include "app/config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace {

struct ScreenCase {
  int screenWidth, screenHeight;
  int contentWidth, contentHeight;
  double scale;
  bool hiRes;
};

std::ostream& operator<<(std::ostream& out, const ScreenCase& c) {
  return out << c.screenWidth << "x" << c.screenHeight;
}

class WorkedScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(WorkedScreens, GiveTheirContentAreaScaleAndImageSet) {
  const ScreenCase c = GetParam();
  const platform::DisplayConfig config = app::configureDisplay({c.screenWidth, c.screenHeight});
  EXPECT_EQ(config.contentWidth, c.contentWidth);
  EXPECT_EQ(config.contentHeight, c.contentHeight);
  EXPECT_NEAR(config.scale, c.scale, 0.0005);
  EXPECT_EQ(config.hiRes, c.hiRes);
  EXPECT_EQ(config.framesPerSecond, 30);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WorkedScreens,
    ::testing::Values(ScreenCase{640, 960, 800, 1200, 0.800, false},  // r exactly 1.5
                      ScreenCase{1080, 1920, 800, 1423, 1.349, true},
                      ScreenCase{720, 1280, 800, 1423, 0.900, false},
                      ScreenCase{1536, 2048, 900, 1200, 1.707, true},
                      ScreenCase{768, 1024, 900, 1200, 0.853, false},
                      ScreenCase{1080, 2340, 800, 1734, 1.349, true},
                      ScreenCase{1080, 2160, 800, 1600, 1.350, true},
                      ScreenCase{1200, 800, 1800, 1200, 0.667, false},  // landscape
                      // Whole results that a ratio rounded in doubles would push one over.
                      ScreenCase{1100, 1500, 880, 1200, 1.250, false},
                      ScreenCase{720, 1449, 800, 1610, 0.900, false},
                      // The image set changes at a scale of exactly 1.3.
                      ScreenCase{1040, 1560, 800, 1200, 1.300, true},
                      ScreenCase{1039, 1560, 800, 1202, 1.298, false}),
    [](const auto& info) {
      return std::to_string(info.param.screenWidth) + "x" + std::to_string(info.param.screenHeight);
    });

TEST(ContentArea, ScreenWithoutPixelsGetsTheBaseArea) {
  for (const platform::PixelSize screen :
       {platform::PixelSize{0, 0}, platform::PixelSize{0, 800}, platform::PixelSize{450, -1}}) {
    const app::ContentArea area = app::contentArea(screen);
    EXPECT_EQ(area.width, 800);
    EXPECT_EQ(area.height, 1200);
    EXPECT_TRUE(std::isfinite(app::configureDisplay(screen).scale));
  }
}

TEST(ContentArea, PhoneScreenLeavesSideStripsUnderHalfAUnit) {
  const platform::DisplayConfig config = app::configureDisplay({1080, 1920});
  const double unusedWidth = 1080 / config.scale - config.contentWidth;
  EXPECT_GT(unusedWidth, 0);
  EXPECT_LT(unusedWidth, 0.5);
  EXPECT_NEAR(1920 / config.scale, config.contentHeight, 1e-9);
}

// Portrait, square and landscape screens, with odd steps so that few ratios come out round.
TEST(ContentArea, EveryScreenKeepsTheBaseAreaAndTheScreensProportions) {
  for (int w = 240; w <= 3000; w += 37) {
    for (int h = 240; h <= 4000; h += 41) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      const platform::DisplayConfig c = app::configureDisplay({w, h});
      ASSERT_GE(c.contentWidth, 800);
      ASSERT_GE(c.contentHeight, 1200);
      ASSERT_TRUE(c.contentWidth == 800 || c.contentHeight == 1200);
      const double s = std::min(static_cast<double>(w) / c.contentWidth,
                                static_cast<double>(h) / c.contentHeight);
      ASSERT_DOUBLE_EQ(c.scale, s);
      ASSERT_EQ(c.hiRes, s >= 1.3);
      const double unused = (w / s - c.contentWidth) + (h / s - c.contentHeight);
      ASSERT_GE(unused, -1e-9);
      ASSERT_LT(unused, 2);
    }
  }
}

// One unit less in the widened or heightened direction would fall short of the screen's
// proportions: the rounding is a ceiling, never more.
TEST(ContentArea, IsTheSmallestWholeAreaReachingTheScreensProportions) {
  for (int w = 240; w <= 3000; w += 53) {
    for (int h = 240; h <= 4000; h += 59) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      const app::ContentArea a = app::contentArea({w, h});
      const long long sw = w, sh = h, cw = a.width, ch = a.height;
      if (a.height > 1200) {
        ASSERT_EQ(a.width, 800);
        ASSERT_GE(ch * sw, cw * sh);
        ASSERT_LT((ch - 1) * sw, cw * sh);
      }
      if (a.width > 800) {
        ASSERT_EQ(a.height, 1200);
        ASSERT_GE(cw * sh, ch * sw);
        ASSERT_LT((cw - 1) * sh, ch * sw);
      }
    }
  }
}

}  // namespace
