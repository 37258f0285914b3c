// The cost of drawing and presenting one frame of each screen, with the renderer SDL picks and
// with its software renderer, at a small and a large screen. Needs a display (bench/run starts
// Xvfb); every frame is drawn in full, whether or not anything changed.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/config.h"
#include "app/game_description.h"
#include "platform/sdl/render/sdl_window.h"
#include "platform/sdl/render/stage_renderer.h"
#include "platform/sdl/text/font_library.h"
#include "scenes/scene_names.h"
#include "scenes/scene_registry.h"
#include "support/game_harness.h"

namespace {

using test_support::GameHarness;

// Starts from a freshly started game; the other drives that pass through question 1 build on it.
void toQuestion(GameHarness& game) {
  game.advance(100);
  game.tap("start");
  game.advance(1000);
}

// slideMs picks the moment caught after the answer: 1100 for the praise screen, 500 for the one
// still sliding.
void toResult(GameHarness& game, int slideMs) {
  toQuestion(game);
  game.tap("answer" + std::to_string(game.ctx().game.question(1).rightAnswer));
  game.advance(slideMs);
}

// Each screen as a script drives it, from the start-up on.
const std::map<std::string, std::function<void(GameHarness&)>>& screens() {
  static const std::map<std::string, std::function<void(GameHarness&)>> all = {
      {"title", [](GameHarness& g) { g.advance(100); }},
      {"question", toQuestion},
      {"wrongAnswer",
       [](GameHarness& g) {
         toQuestion(g);
         // Steps to the next answer and wraps round, so it cannot hit the right one: 1 gives 2,
         // and 4 gives 4 % 4 + 1 = 1.
         g.tap("answer" + std::to_string(g.ctx().game.question(1).rightAnswer % 4 + 1));
         g.advance(100);
       }},
      {"resultPraise", [](GameHarness& g) { toResult(g, 1100); }},
      {"resultMidSlide", [](GameHarness& g) { toResult(g, 500); }},
      {"finalPanel",
       [](GameHarness& g) {
         g.advance(100);
         // Jumps straight to question 50 instead of playing up to it; the count of right answers
         // is set before the result scene is requested.
         g.engine.scenes.request(scenes::questionScene(50));
         g.ctx().state.numberCorrect = 40;
         g.engine.scenes.request(scenes::kResultScene);
         g.advance(1100);
         g.tap("answer1");
         g.advance(4100);
       }},
      {"fadeHalfWay",
       [](GameHarness& g) {
         toResult(g, 1100);
         g.tap("answer1");
         g.advance(250);
       }},
  };
  return all;
}

// The window, the game and the drive to the screen come before the loop, so they are not timed.
void BM_DrawScreen(benchmark::State& state, const std::string& screen, bool software, int width,
                   int height) {
  // Declared first so that it is destroyed last, after the stage renderer that draws through its
  // SDL renderer. Its real output size, not the size asked for, decides the game's layout.
  platform::sdl::SdlWindow window({"frame benchmark", {width, height}, true, software});
  const platform::sdl::FontLibrary fonts(app::gameDescription().fonts);
  const platform::DisplayConfig config = app::configureDisplay(window.outputSize());
  GameHarness game(config, &fonts);
  if (game.start(scenes::registerScenes) != 0) {
    // A game that fails to start marks the benchmark as failed, and the return keeps the timing
    // loop from running.
    state.SkipWithError(game.errors.str().c_str());
    return;
  }
  screens().at(screen)(game);
  platform::sdl::StageRenderer renderer(window.renderer(), fonts, TAVIN_ASSET_DIR, config.hiRes);
  renderer.draw(game.engine.stage);  // textures loaded outside the timing
  window.present();
  for (auto _ : state) {
    renderer.draw(game.engine.stage);
    window.present();
  }
}

// Two renderers, two sizes and seven screens make 28 benchmarks, with names such as
// BM_DrawScreen/title/software/450x800.
void registerAll() {
  for (const bool software : {false, true}) {
    for (const auto& [w, h] : {std::pair{450, 800}, std::pair{1080, 1920}}) {
      for (const auto& [screen, drive] : screens()) {
        const std::string name = std::string("BM_DrawScreen/") + screen + "/" +
                                 (software ? "software" : "default") + "/" + std::to_string(w) +
                                 "x" + std::to_string(h);
        benchmark::RegisterBenchmark(name.c_str(), BM_DrawScreen, screen, software, w, h)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

// The comma expression runs registerAll while globals are initialised, before main runs the
// benchmarks. The map is a static inside screens(), so it is built on that first call whatever the
// order of other globals.
const bool registered = (registerAll(), true);

}  // namespace
