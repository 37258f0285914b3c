#include "platform/sdl/loop/image_wait.h"

#include <gtest/gtest.h>

namespace {

using platform::sdl::ImageWait;
using Frame = ImageWait::Frame;

TEST(ImageWaitTest, AFrameWaitingForItsImagesStopsTheClockUntilTheyAreIn) {
  ImageWait wait;
  EXPECT_FALSE(wait.clockStands(false)) << "nothing held yet";
  EXPECT_EQ(wait.decide(true, false, false), Frame::held);
  EXPECT_TRUE(wait.clockStands(false));
  EXPECT_TRUE(wait.polls(false));
  EXPECT_EQ(wait.decide(true, false, false), Frame::held);

  EXPECT_FALSE(wait.clockStands(true)) << "the images are in: the clock moves to the frame";
  EXPECT_EQ(wait.decide(true, false, true), Frame::draw);
  wait.drawn(true);
  EXPECT_FALSE(wait.holding());
  EXPECT_FALSE(wait.polls(false));
  EXPECT_EQ(wait.decide(false, false, true), Frame::none);
}

// Hidden while the title's images decode: the loop sleeps rather than looking again every
// frame for as long as the game is away, and draws nothing until it is back.
TEST(ImageWaitTest, InTheBackgroundAHeldFrameNeitherPollsNorDraws) {
  ImageWait wait;
  ASSERT_EQ(wait.decide(true, false, false), Frame::held);
  EXPECT_FALSE(wait.polls(true));
  EXPECT_EQ(wait.decide(false, true, true), Frame::none) << "images in, still hidden";
  EXPECT_TRUE(wait.holding()) << "the frame still waits to be drawn";
  EXPECT_FALSE(wait.polls(true));

  EXPECT_EQ(wait.decide(true, false, true), Frame::draw) << "back in front";
}

TEST(ImageWaitTest, AFrameDrawnWithoutAnImageIsDrawnAgainOnceWholeButNotInTheBackground) {
  struct Case {
    const char* what;
    bool paused;
    bool ready;
    Frame expected;
    bool polls;
  };
  const Case cases[] = {
      {"the image still decoding", false, false, Frame::none, true},
      {"the image in", false, true, Frame::draw, true},
      {"the image in, hidden", true, true, Frame::none, false},
      {"the image still decoding, hidden", true, false, Frame::none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageWait wait;
    ASSERT_EQ(wait.decide(true, false, true), Frame::draw);
    wait.drawn(false);
    // Nothing on the stage changed since: only the missing image asks for a frame.
    EXPECT_EQ(wait.decide(false, c.paused, c.ready), c.expected);
    EXPECT_EQ(wait.polls(c.paused), c.polls);
    EXPECT_FALSE(wait.clockStands(c.ready)) << "a frame drawn in part lets the clock run";
  }
}

}  // namespace
