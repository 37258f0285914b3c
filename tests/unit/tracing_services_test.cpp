/*
 * Checks the wrappers that write a trace line for each audio, storage and system call and then
 * hand the call to the service they wrap. Recording services act as the inner ones, so a test can
 * compare the trace with what arrived. The desktop advert network is tested directly, first for
 * what it traces and then, on a full engine, for how its placeholder advert blocks touches until
 * it is tapped.
 */
#include "platform/services/tracing_services.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/desktop/desktop_ad_network.h"
#include "platform/engine.h"
#include "support/fixed_font_metrics.h"
#include "support/memory_box_store.h"
#include "support/recording_audio.h"
#include "support/recording_system.h"
#include "support/trace_capture.h"

namespace {

using platform::Millis;

class TracingServicesTest : public ::testing::Test, public test_support::TraceCapture {
 protected:
  // A fixed nonzero time makes every expected line start with 1250, which shows that the wrappers
  // use the trace's clock.
  TracingServicesTest() { clock.set(Millis(1250)); }
};

// Every call is written in the documented form and still reaches the real service.
TEST_F(TracingServicesTest, AudioCallsAreTracedAndPassedOn) {
  test_support::RecordingAudio inner;
  platform::TracingAudio audio(inner, trace);
  const platform::Sound cheers = audio.load("cheers.mp3");
  audio.play(cheers);
  // The options are channel, loops and time limit, in that order. The plain play above leaves them
  // out and is traced as channel=any loops=0 limit=none.
  audio.play(cheers, {16, 0, Millis(4000)});
  audio.play(cheers, {3, 2, std::nullopt});
  audio.setVolume(16, 0.2);
  audio.fadeOut(16, Millis(4000));
  audio.rewind(16);
  audio.stop(16);

  EXPECT_EQ(traceLines(), (std::vector<std::string>{
                              "1250 sound.load cheers.mp3",
                              "1250 sound.play cheers.mp3 channel=any loops=0 limit=none",
                              "1250 sound.play cheers.mp3 channel=16 loops=0 limit=4000",
                              "1250 sound.play cheers.mp3 channel=3 loops=2 limit=none",
                              "1250 sound.volume channel=16 0.2",
                              "1250 sound.fadeout channel=16 4000",
                              "1250 sound.rewind channel=16",
                              "1250 sound.stop channel=16",
                          }));
  // The inner list has no entry for load and shows neither loops nor limit, so those are checked
  // through the trace alone. The volume is written as 0.2 in the trace but as 0.200000 here.
  EXPECT_EQ(inner.calls, (std::vector<std::string>{"play cheers.mp3", "play cheers.mp3 16",
                                                   "play cheers.mp3 3", "volume 16 0.200000",
                                                   "fadeout 16 4000", "rewind 16", "stop 16"}));
}

TEST_F(TracingServicesTest, BoxSavesListEveryKeyWithItsValue) {
  test_support::MemoryBoxStore inner;
  platform::TracingBoxStore store(inner, trace);
  auto box = store.load("hints");
  box->set("hints", 48);
  EXPECT_TRUE(store.save(*box));
  // The first "hints" in the save line is the box and the second is the key inside it, followed by
  // its value.
  EXPECT_EQ(traceLines(),
            (std::vector<std::string>{"1250 box.load hints", "1250 box.save hints hints=48"}));
  EXPECT_EQ(inner.saveCount("hints"), 1);
}

TEST_F(TracingServicesTest, SystemCallsAreTracedAndPassedOn) {
  test_support::RecordingSystem inner;
  platform::TracingSystem system(inner, trace);
  system.hideStatusBar();
  system.setImmersiveSticky();
  system.print("nil");
  system.openUrl("https://play.example/store?id=a&b=c");
  EXPECT_EQ(traceLines(),
            (std::vector<std::string>{"1250 system.statusbar hidden",
                                      "1250 system.immersive immersiveSticky", "1250 console nil",
                                      "1250 url.open https://play.example/store?id=a&b=c"}));
  // The wrapper adds "console" in the trace only; the inner system gets the text as it was given.
  EXPECT_EQ(inner.lines, std::vector<std::string>{"nil"});
  EXPECT_EQ(inner.urls.size(), 1u);
}

// Credentials given to a network never reach the trace.
TEST_F(TracingServicesTest, AdvertCallsNameTheNetworkOnly) {
  platform::DesktopAdNetwork network("interstitial2", trace);
  // The values given to init stay out of the trace, while the second argument of load is written
  // as it stands.
  network.init({{{"accountId", "1234567890123"}}, {}});
  network.load("interstitial", "9876543210987");
  network.load("video");
  network.show();
  EXPECT_EQ(traceLines(), (std::vector<std::string>{
                              "1250 ad.init interstitial2",
                              "1250 ad.load interstitial2 interstitial 9876543210987",
                              "1250 ad.load interstitial2 video", "1250 ad.show interstitial2"}));
  // Searches the whole output, so the value would be found in any line and any position.
  EXPECT_EQ(traceOut.str().find("1234567890123"), std::string::npos);
}

// The demo advert covers everything, takes the touches meant for what lies below, and one tap
// closes it.
TEST(PlaceholderAdvert, CoversTheScreenUntilTapped) {
  test_support::FixedFontMetrics metrics;
  platform::Engine engine({800, 1200, 1, false, 30}, metrics);
  int belowTouched = 0;
  // The button fills the 800 by 1200 screen, so a touch at its centre reaches it unless something
  // above takes the touch.
  auto below = engine.stage.scenes().addImageButton(
      "start.png", {800, 1200}, [&](const platform::TouchEvent&) { ++belowTouched; });
  below->setPosition(400, 600);

  // The network runs this callback from show, so the advert is on the stage as soon as show
  // returns.
  platform::DesktopAdNetwork video("video", engine.trace,
                                   [&] { platform::showPlaceholderAdvert(engine.stage, "arial"); });
  video.show();
  ASSERT_TRUE(engine.stage.findShown("demoAdvert"));

  // The advert must take both phases of the tap that closes it. If the release fell through, the
  // button's counter would no longer be 0.
  engine.touches.press({400, 600});
  engine.touches.release({400, 600});
  EXPECT_EQ(belowTouched, 0);
  EXPECT_FALSE(engine.stage.findShown("demoAdvert"));

  // The counter goes up on every phase the button gets, so the test ends on the press; a release
  // would raise it past 1.
  engine.touches.press({400, 600});
  EXPECT_EQ(belowTouched, 1);
}

}  // namespace
