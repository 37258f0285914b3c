// A one-screen game on the SDL backend, for the tests that need a real window to click.

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/launch_options.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_runtime.h"

namespace {

// The positions and sizes in the scene are in these content units, whatever the window's size in
// pixels.
constexpr int kContentWidth = 800;
constexpr int kContentHeight = 1200;
// The .invalid domain is reserved and never resolves, so no real page can open.
constexpr const char* kDemoUrl = "https://example.invalid/demo";

// Holds references only, so the display and the system services must outlive the scene.
class DemoScene : public platform::Scene {
 public:
  DemoScene(platform::Display& display, platform::SystemServices& system)
      : display_(display), system_(system) {}

  void create(platform::Group& view) override {
    // Centred on the content, the backdrop leaves a margin of 20 units on all four sides.
    auto backdrop = display_.newRoundedRect(view, {760, 1160}, 40);
    backdrop->setPosition(400, 600);
    backdrop->setFillColor({0.16, 0.12, 0.32});
    display_.newText(view, {.text = "Tavin Trivia",
                            .font = "marker felt",
                            .size = 72,
                            .position = {400, 260},
                            .color = {1, 0.85, 0.3},
                            .name = "title"});
    display_.newText(view, {.text = "Fifty questions about\nthe singer Tavin",
                            .font = "chalkduster",
                            .size = 44,
                            .position = {400, 450},
                            .name = "subtitle"});
    // The button covers x 280 to 520 and y 712 to 808, which is where a click has to land.
    auto button = display_.newImageButton(view, "button.png", {240, 96},
                                          [this](const platform::TouchEvent& event) {
                                            // Acting on the release alone makes one full click
                                            // open the address once, not once per phase.
                                            if (event.phase == platform::TouchPhase::Ended) {
                                              system_.openUrl(kDemoUrl);
                                            }
                                          });
    button->setName("demoButton");
    button->setPosition(400, 760);
  }

 private:
  platform::Display& display_;
  platform::SystemServices& system_;
};

// The smaller ratio wins, so the whole content fits: 450 x 800 pixels gives 0.5625 across and
// about 0.67 down, and 0.5625 is used. The casts matter, since integer division would turn 450 /
// 800 into 0. At 1600 x 2400 the scale is 2 and the flag becomes true.
platform::DisplayConfig configure(platform::PixelSize screen) {
  const double scale = std::min(static_cast<double>(screen.width) / kContentWidth,
                                static_cast<double>(screen.height) / kContentHeight);
  return {kContentWidth, kContentHeight, scale, scale > 1.5, 30};
}

// The scene is added before it is requested by the same name. Its factory keeps references to the
// engine and the services, which must still exist when it runs.
int start(platform::Engine& engine, platform::Services& services, const platform::LaunchOptions&) {
  engine.scenes.add("demo", [&engine, &services] {
    return std::make_unique<DemoScene>(engine.display, services.system);
  });
  engine.scenes.request("demo");
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::ParsedOptions parsed = platform::parseLaunchOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "tavin-demo: " << parsed.error << '\n' << platform::launchUsage();
    return 2;
  }
  // A folder given on the command line wins over the built-in one.
  if (!parsed.options.assets) parsed.options.assets = TAVIN_DEMO_ASSET_DIR;
  return platform::sdl::run(parsed.options, {configure, start});
}
