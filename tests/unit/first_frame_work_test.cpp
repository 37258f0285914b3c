// Work left for after the first frame: held until a frame is drawn, then run in the order
// given, at once or through the runner whatever draws hands it to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/stage.h"
#include "support/fixed_font_metrics.h"

namespace {

struct FirstFrameWork : ::testing::Test {
  test_support::FixedFontMetrics metrics;
  platform::Stage stage{{800, 1200}, metrics};
  std::vector<std::string> ran;

  std::function<void()> job(std::string name) {
    return [this, name] { ran.push_back(name); };
  }
};

TEST_F(FirstFrameWork, WaitsForTheFirstFrameThenRunsInOrderAndLaterJobsAtOnce) {
  stage.afterFirstFrame(job("fit"));
  stage.afterFirstFrame(job("sounds"));
  EXPECT_TRUE(ran.empty());
  stage.frameDrawn();
  EXPECT_EQ(ran, (std::vector<std::string>{"fit", "sounds"}));
  stage.frameDrawn();  // a second frame runs nothing again
  stage.afterFirstFrame(job("late"));
  EXPECT_EQ(ran, (std::vector<std::string>{"fit", "sounds", "late"}));
}

TEST_F(FirstFrameWork, ARunnerTakesEveryJobDueInsteadOfRunningIt) {
  std::vector<std::function<void()>> taken;
  stage.runAfterFirstFrameWith([&taken](std::function<void()> work) { taken.push_back(work); });
  stage.afterFirstFrame(job("fit"));
  EXPECT_TRUE(taken.empty()) << "handed over before the first frame";
  stage.frameDrawn();
  stage.afterFirstFrame(job("late"));
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_TRUE(ran.empty()) << "the runner decides when they run";
  for (const auto& work : taken) work();
  EXPECT_EQ(ran, (std::vector<std::string>{"fit", "late"}));
}

}  // namespace
