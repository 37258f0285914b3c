/*
 * Checks how a screen's pixel size becomes a content area, a scale and a choice of image set.
 * Known screens come from a JSON table that holds the expected results. Two sweeps over generated
 * sizes then check rules that need no table, such as the 800 x 1200 minimum and the rounding of
 * the longer direction. The tests share no state, so they can run in any order.
 */
#include "app/config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// The table of screens that the page and the touch storm are held to as well.
nlohmann::json screenTable() {
  std::ifstream in(std::filesystem::path(TAVIN_FIXTURE_DIR) / "display" / "screens.json");
  return nlohmann::json::parse(in).at("screens");
}

TEST(DisplayConfig, EveryScreenOfTheSharedTableGetsItsContentAreaScaleAndImageSet) {
  const nlohmann::json table = screenTable();
  // An empty table would let the loop below pass without checking a screen.
  ASSERT_FALSE(table.empty());
  for (const nlohmann::json& row : table) {
    const int w = row.at("screen").at(0), h = row.at("screen").at(1);
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const platform::DisplayConfig config = app::configureDisplay({w, h});
    EXPECT_EQ(config.contentWidth, row.at("content").at(0).get<int>());
    EXPECT_EQ(config.contentHeight, row.at("content").at(1).get<int>());
    EXPECT_NEAR(config.scale, row.at("scale").get<double>(), 1e-5);
    EXPECT_EQ(config.hiRes, row.at("hiRes").get<bool>());
    EXPECT_EQ(config.framesPerSecond, 30);
  }
}

TEST(ContentArea, ScreenWithoutPixelsGetsTheBaseArea) {
  // One side at zero or below is enough to get the base area, and the scale must still be finite,
  // not NaN or infinity.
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
  // Worked through: 800 * 1920 / 1080 = 1422.2 rounds up to a height of 1423, the scale is 1920 /
  // 1423 = 1.349, and 1080 / 1.349 is about 800.44, so 0.44 of a unit is left over.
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
      // The smaller ratio sets the scale, so one of the two terms is zero but for floating-point
      // error, hence the -1e-9. Rounding up by less than one unit leaves less than h / w of a unit
      // spare on the other side of a widened area, at most 1.5.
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
      // Cross products compare the proportions in whole numbers, free of division error. For 1080
      // x 1920, 1423 * 1080 = 1536840 reaches 800 * 1920 = 1536000, while 1422 * 1080 = 1535760
      // falls short.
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
