#include "app/config.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace app {
namespace {

constexpr std::int64_t kBaseWidth = 800;
constexpr std::int64_t kBaseHeight = 1200;
constexpr double kHiResScale = 1.3;
constexpr int kFramesPerSecond = 30;

// Exact ceiling of a / b for positive operands, clamped to what an int holds.
int ceilDivide(std::int64_t a, std::int64_t b) {
  const std::int64_t q = (a + b - 1) / b;
  return static_cast<int>(std::min<std::int64_t>(q, std::numeric_limits<int>::max()));
}

}  // namespace

// With r = height / width, the width is ceil(1200 / r) below r = 1.5 and the height
// ceil(800 r) above it. Both are done here as whole-number fractions, 1200 w / h and 800 h / w,
// and r is compared with 1.5 as 2h against 3w. Going through r in doubles rounds it first, and
// a result that should be whole comes out a hair above: 1200 / (1500 / 1100) gives 881, not
// 880, and 800 x (1449 / 720) gives 1611, not 1610.
ContentArea contentArea(platform::PixelSize screen) {
  if (screen.width <= 0 || screen.height <= 0) return {};
  const std::int64_t w = screen.width;
  const std::int64_t h = screen.height;
  ContentArea area;
  area.width = 2 * h > 3 * w ? static_cast<int>(kBaseWidth) : ceilDivide(kBaseHeight * w, h);
  area.height = 2 * h < 3 * w ? static_cast<int>(kBaseHeight) : ceilDivide(kBaseWidth * h, w);
  return area;
}

platform::DisplayConfig configureDisplay(platform::PixelSize screen) {
  const ContentArea area = contentArea(screen);
  platform::DisplayConfig config;
  config.contentWidth = area.width;
  config.contentHeight = area.height;
  config.framesPerSecond = kFramesPerSecond;
  if (screen.width <= 0 || screen.height <= 0) return config;
  config.scale = std::min(static_cast<double>(screen.width) / area.width,
                          static_cast<double>(screen.height) / area.height);
  config.hiRes = config.scale >= kHiResScale;
  return config;
}

}  // namespace app
