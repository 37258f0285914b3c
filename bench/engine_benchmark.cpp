// Costs of the engine's per-touch and per-text work on a screen as full as a question's.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "support/fixed_font_metrics.h"

namespace {

// Two full-area pictures lie under four buttons and their four texts. The metrics come before the
// engine because members are built in declaration order and destroyed in reverse, so the metrics
// outlive the engine they are passed to.
struct QuestionLikeScreen {
  test_support::FixedFontMetrics metrics;
  platform::Engine engine{{800, 1423, 1, false, 30}, metrics};

  QuestionLikeScreen() {
    auto view = engine.stage.scenes().addGroup();
    view->addImage("env1.jpg", {800, 1423})->setPosition(400, 711);
    view->addImage("tavin1.jpg", {800, 1423})->setPosition(400, 711);
    for (int k = 0; k < 4; ++k) {
      auto button =
          view->addImageButton("template.png", {700, 100}, [](const platform::TouchEvent&) {});
      // The rows are 150 apart from 723, so k = 3 gives 723 + 450 = 1173, the point the hit test
      // and the tap benchmarks aim at. Changing the layout means changing that point too.
      button->setPosition(400, 1423 - 700 + 150 * k);
      view->addText({"An answer",
                     "marker felt",
                     50,
                     0,
                     {400, 723.0 + 150 * k},
                     platform::kBlack,
                     {},
                     "answer"});
    }
  }
};

void BM_HitTestBottomButton(benchmark::State& state) {
  QuestionLikeScreen screen;
  for (auto _ : state) benchmark::DoNotOptimize(screen.engine.stage.hitTest({400, 1173}));
}
BENCHMARK(BM_HitTestBottomButton);

void BM_TapThroughDispatcher(benchmark::State& state) {
  QuestionLikeScreen screen;
  for (auto _ : state) {
    // One iteration is a whole tap; without the release, the next press would come while the touch
    // was still down.
    screen.engine.touches.press({400, 1173});
    screen.engine.touches.release({400, 1173});
  }
}
BENCHMARK(BM_TapThroughDispatcher);

void BM_WrapQuestionText(benchmark::State& state) {
  test_support::FixedFontMetrics metrics;
  // Built before the loop, so its allocation is not timed.
  const std::string question = "Which invented award did Tavin win for her third album in 2019?";
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::layOutText(metrics, "marker felt", 70, question, 800));
}
BENCHMARK(BM_WrapQuestionText);

}  // namespace
