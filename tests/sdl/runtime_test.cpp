#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/start/sdl_runtime.h"

namespace {

namespace fs = std::filesystem;
using platform::Millis;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Width and height from a PNG's header chunk.
std::pair<int, int> pngSize(const std::string& png) {
  const auto word = [&](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  return {word(16), word(20)};
}

// A game of one button, "go", in the middle of the content; start's result is settable.
class RuntimeTest : public testing::Test {
 protected:
  RuntimeTest() {
    // The process's own folder: two runs of the suite may share the temporary one.
    dir = fs::path(testing::TempDir()) /
          ("tavin-runtime-" + std::to_string(::getpid()) + "-" +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    options.assets = fs::path(TAVIN_FIXTURE_DIR) / "render";
    options.dataDir = (dir / "data" / "nested").string();
    options.trace = (dir / "trace.txt").string();
    options.size = {450, 1000};
    options.seed = 7;
  }
  ~RuntimeTest() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  platform::sdl::Game game() {
    return {description,
            [this](platform::PixelSize screen) {
              screens.push_back(screen);
              return platform::DisplayConfig{800, 1200, 0.5625, false, 30};
            },
            [this](platform::Engine& engine, platform::Services& services,
                   const platform::LaunchOptions&) -> std::optional<int> {
              // Every part but the last asks to be called again; a refusal may come sooner.
              if (++starts == refuseAtPart) return startStatus;
              if (starts < startParts) return std::nullopt;
              if (onStart) onStart(engine, services);
              auto button = std::make_shared<platform::ImageButton>(
                  "square.png", platform::Size{200, 200},
                  [this, &engine](const platform::TouchEvent& e) {
                    if (e.phase == platform::TouchPhase::Ended) taps.push_back(engine.clock.now());
                  });
              button->setName("go");
              button->setPosition(400, 600);
              engine.stage.scenes().insert(button);
              return startStatus;
            },
            [this] {
              ++stops;
              if (onStop) onStop();
            }};
  }

  int runScript(const std::string& script) {
    std::ofstream(dir / "play.script") << script;
    options.script = (dir / "play.script").string();
    return platform::sdl::run(options, game());
  }

  fs::path dir;
  platform::LaunchOptions options;
  platform::GameDescription description{.command = "runtime-test",
                                        .title = "Runtime test",
                                        .organisation = "TavinTests",
                                        .appName = "RuntimeTest",
                                        .shownAdNetwork = "video",
                                        .placeholderFont = "arial",
                                        .fonts = {},
                                        .reservedChannels = 4,
                                        .firstImages = {},
                                        .coveringFirstImages = {},
                                        .nextImages = {}};
  std::function<void(platform::Engine&, platform::Services&)> onStart;
  std::function<void()> onStop;
  int startStatus = 0;
  int startParts = 1;
  int refuseAtPart = 0;  // none
  int starts = 0;
  int stops = 0;
  std::vector<platform::PixelSize> screens;
  std::vector<Millis> taps;
};

TEST_F(RuntimeTest, ScriptedRunPlaysTheGameOnTheVirtualClockAndSavesFrames) {
  const fs::path shot = dir / "shots" / "frame.png";
  ASSERT_EQ(
      runScript("wait 100\ntap go\nwait 250\ntap 400 600\nscreenshot " + shot.string() + "\n"), 0);

  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].width, 450);
  EXPECT_EQ(screens[0].height, 1000);
  EXPECT_EQ(taps, (std::vector<Millis>{Millis{100}, Millis{350}}));
  const auto [w, h] = pngSize(readFile(shot));
  EXPECT_EQ(w, 450);
  EXPECT_EQ(h, 1000);
  const std::string trace = readFile(dir / "trace.txt");
  EXPECT_NE(trace.find("100 touch began 400 600 -> go"), std::string::npos) << trace;
  EXPECT_NE(trace.find("350 touch ended 400 600 -> go"), std::string::npos) << trace;
  EXPECT_TRUE(fs::is_directory(dir / "data" / "nested"));
}

TEST_F(RuntimeTest, ServicesSaveBoxesInTheDataFolderAndDrawFromTheSeed) {
  std::vector<int> draws;
  onStart = [&](platform::Engine&, platform::Services& services) {
    platform::Box box("progress");
    box.set("skips", 3);
    EXPECT_TRUE(services.boxes.save(box));
    for (int i = 0; i < 5; ++i) draws.push_back(services.random.uniform(1, 1000));
  };
  ASSERT_EQ(runScript("wait 10\n"), 0);
  const std::vector<int> first = draws;
  draws.clear();
  ASSERT_EQ(runScript("wait 10\n"), 0);
  EXPECT_EQ(draws, first) << "the same seed drew differently";
  EXPECT_NE(readFile(dir / "data" / "nested" / "progress.json").find("skips"), std::string::npos);
  EXPECT_NE(readFile(dir / "trace.txt").find("box.save progress"), std::string::npos);
}

class DemoAdsTest : public RuntimeTest, public testing::WithParamInterface<bool> {};

// Only the main video network, and only with --demo-ads, puts its stand-in advert up: it
// covers the game and a tap closes it.
TEST_P(DemoAdsTest, PlaceholderAdvertOnlyForTheVideoNetworkWhenAsked) {
  options.demoAds = GetParam();
  std::vector<std::unique_ptr<platform::AdNetwork>> networks;
  const auto showing = [&](const std::string& name) {
    return [&, name](platform::Engine&, platform::Services& services) {
      networks.push_back(services.adNetwork(name));
      networks.back()->show();
    };
  };
  onStart = showing("survey");
  EXPECT_EQ(runScript("tap demoAdvertTitle\n"), 2) << "an advert from the survey network";

  onStart = showing("video");
  ASSERT_EQ(runScript("tap 400 600\ntap 400 600\n"), 0);
  EXPECT_EQ(taps.size(), GetParam() ? 1u : 2u);
  EXPECT_NE(readFile(dir / "trace.txt").find("ad.show video"), std::string::npos);
  networks.clear();
}

INSTANTIATE_TEST_SUITE_P(Options, DemoAdsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "DemoAds" : "NoAds";
                         });

TEST_F(RuntimeTest, FailedStartEndsTheRunWithItsStatusBeforeAnyFrame) {
  startStatus = 3;
  EXPECT_EQ(runScript("wait 100\nscreenshot " + (dir / "never.png").string() + "\n"), 3);
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(fs::exists(dir / "never.png"));
}

// A start-up in parts is called until it gives a status: the run goes on after the last
// part, and a refusal from a part before it ends the run there, before any frame.
TEST_F(RuntimeTest, StartInPartsIsCalledUntilItGivesAStatus) {
  startParts = 3;
  ASSERT_EQ(runScript("tap go\n"), 0);
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(taps.size(), 1u);

  starts = 0;
  startStatus = 4;
  refuseAtPart = 2;
  EXPECT_EQ(runScript("wait 100\nscreenshot " + (dir / "never.png").string() + "\n"), 4);
  EXPECT_EQ(starts, 2);
  EXPECT_FALSE(fs::exists(dir / "never.png"));
}

// A script's output files are opened without waiting: a FIFO nobody reads would hold the run
// for ever.
TEST_F(RuntimeTest, ScreenshotAndContrastsIntoAnUnreadFifoFailAtOnce) {
  const fs::path fifo = dir / "unread.png";  // a screenshot's name ends so
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string command : {"screenshot", "contrast"}) {
    testing::internal::CaptureStderr();
    const int status = runScript(command + " " + fifo.string() + "\n");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << command;
    EXPECT_NE(errors.find("cannot write " + fifo.string() + ": "), std::string::npos) << errors;
  }
}

struct BadRunCase {
  const char* name;
  std::string script;
  std::string message;  // part of what standard error must say
  bool starts;          // whether the game got as far as starting

  // Test names show the case, not its bytes.
  friend void PrintTo(const BadRunCase& c, std::ostream* os) { *os << c.name; }
};

class BadRunTest : public RuntimeTest, public testing::WithParamInterface<BadRunCase> {};

TEST_P(BadRunTest, EndsWithStatusTwoAndSaysWhy) {
  testing::internal::CaptureStderr();
  const int status = runScript(GetParam().script);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
  EXPECT_EQ(starts, GetParam().starts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, BadRunTest,
    testing::Values(BadRunCase{"UnknownCommand", "wait 10\njump 3 4\n", "play.script:2: ", false},
                    BadRunCase{"NoSuchObject", "wait 10\ntap nobody\n",
                               "line 2: no visible object named nobody", true},
                    BadRunCase{"UnwritableScreenshot", "screenshot /proc/tavin/x.png\n",
                               "cannot write screenshot", true}),
    [](const testing::TestParamInfo<BadRunCase>& info) { return std::string(info.param.name); });

// What a game builds on the engine and the services, as its scenes see it.
struct ProbeContext {
  platform::Engine& engine;
  platform::Services& services;
  platform::Sound beep;
  std::string farewell = "gone";
};

// A scene that still uses everything it was given as it goes.
class LingeringScene : public platform::Scene {
 public:
  explicit LingeringScene(ProbeContext& ctx) : ctx_(ctx) {}
  ~LingeringScene() override {
    ctx_.services.audio.play(ctx_.beep);
    platform::Box box("farewell");
    box.set("said", ctx_.farewell);
    ctx_.services.boxes.save(box);
    ctx_.engine.trace.write("probe", ctx_.farewell);
  }

 private:
  ProbeContext& ctx_;
};

// The run ends with the scenes, then the game's context, then the services and the trace.
TEST_F(RuntimeTest, SceneDestructorsStillHaveTheServicesTheTraceAndTheContext) {
  std::unique_ptr<ProbeContext> ctx;
  onStart = [&](platform::Engine& engine, platform::Services& services) {
    ctx = std::make_unique<ProbeContext>(engine, services, services.audio.load("beep.mp3"));
    engine.scenes.add("lingering", [&] { return std::make_unique<LingeringScene>(*ctx); });
    engine.scenes.request("lingering");
  };
  onStop = [&] {
    EXPECT_FALSE(ctx->engine.scenes.isLoaded("lingering")) << "the context went before a scene";
    ctx.reset();
  };
  ASSERT_EQ(runScript("wait 10\n"), 0);
  EXPECT_EQ(stops, 1);
  const std::string trace = readFile(dir / "trace.txt");
  EXPECT_NE(trace.find("sound.play beep.mp3 channel=any"), std::string::npos) << trace;
  EXPECT_NE(trace.find("box.save farewell said=\"gone\""), std::string::npos) << trace;
  EXPECT_NE(trace.find(" probe gone\n"), std::string::npos) << trace;
  EXPECT_NE(readFile(dir / "data" / "nested" / "farewell.json").find("gone"), std::string::npos);
}

// A bad scene name asked for in a touch handler is the game's fault, not the player's: one
// line naming the program, status 1, and the run still ends in order.
TEST_F(RuntimeTest, ExceptionFromAHandlerEndsTheRunWithStatusOneAndOneLine) {
  onStart = [&](platform::Engine& engine, platform::Services&) {
    auto ask = engine.stage.scenes().addRoundedRect(platform::Size{100, 100}, 4);
    ask->setName("ask");
    ask->setPosition(100, 100);
    ask->setTouchHandler([&engine](const platform::TouchEvent& e) {
      if (e.phase == platform::TouchPhase::Ended) engine.scenes.request("nope");
    });
  };
  testing::internal::CaptureStderr();
  const int status = runScript("wait 10\ntap ask\nwait 10\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "runtime-test: unknown scene: nope\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(stops, 1);
}

TEST_F(RuntimeTest, MissingScriptFileIsAnError) {
  options.script = (dir / "absent.script").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::sdl::run(options, game()), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("absent.script"), std::string::npos);
  EXPECT_EQ(starts, 0);
}

// A trace that cannot be written ends the run before the game starts. A data folder that cannot
// be made does not: the game plays with its boxes in memory, and each save says it failed.
TEST_F(RuntimeTest, UnwritableTraceIsAnErrorAndAnUnusableDataFolderPlaysInMemory) {
  options.trace = (dir / "no" / "such" / "trace.txt").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(runScript("wait 10\n"), 2);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("trace.txt"), std::string::npos) << errors;
  EXPECT_EQ(starts, 0);

  std::ofstream(dir / "plain-file") << "x";
  options.trace = (dir / "trace.txt").string();
  options.dataDir = (dir / "plain-file" / "data").string();
  bool saved = true;
  onStart = [&](platform::Engine&, platform::Services& services) {
    auto box = services.boxes.load("hints");
    box->set("hints", 7);
    saved = services.boxes.save(*box);
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(runScript("wait 10\n"), 0);
  errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("plain-file/data (Not a directory): the counters are kept in memory only"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("box store: hints: not saved: there is no folder for saved data"),
            std::string::npos)
      << errors;
  EXPECT_FALSE(saved);
  EXPECT_NE(readFile(dir / "trace.txt").find(" box.save-failed hints hints=7\n"),
            std::string::npos);
}

}  // namespace
