#include "platform/sdl/loop/web/screen_mirror.h"

#include <emscripten.h>

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

// Each new screen, to the page: its mirror (web/app.js) and its kept taps (web/launch.js).
// clang-format off
EM_JS(void, tellPage, (const char* message), {
  if (Module.onScreen) Module.onScreen(UTF8ToString(message));
});
// clang-format on

}  // namespace

namespace platform::sdl {

void ScreenMirror::publish() {
  StageSummary summary = summarize(engine_.stage);
  // Another scene, or another panel over it: the player faces a new screen, to be read whole
  // even where it shows a string the last one showed.
  if (engine_.scenes.current() != scene_ || !samePanels(summary, shown_)) ++screen_;
  scene_ = engine_.scenes.current();
  if (home_.empty()) home_ = scene_;
  const Size size = engine_.stage.contentSize();
  nlohmann::json shown{{"size", {size.width, size.height}},
                       {"number", screen_},
                       {"home", scene_ == home_},
                       {"busy", engine_.scenes.inTransition()},
                       {"texts", summary.texts},
                       {"targets", nlohmann::json::array()}};
  for (const TouchTarget& t : summary.targets) {
    // Whole units: a slide moves the box every frame, but not by less.
    const std::array<long, 4> box{std::lround(t.bounds.x), std::lround(t.bounds.y),
                                  std::lround(t.bounds.width), std::lround(t.bounds.height)};
    shown["targets"].push_back({{"name", t.name}, {"box", box}});
  }
  // A tap tried and not made (its target went) must not hang the page's wait; one not tried
  // yet (the loop takes no input for now) waits while the screen stays.
  std::string text = shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text == last_ && !tried_) return;
  tried_ = false;
  tap_.reset();
  last_ = std::move(text);
  shown_ = std::move(summary);
  ++number_;
  const std::string message =
      R"({"summary":)" + std::to_string(number_) + R"(,"screen":)" + last_ + "}";
  tellPage(message.c_str());
}

void ScreenMirror::requestTap(int summary, int index) {
  if (summary != number_ || index < 0 || index >= static_cast<int>(shown_.targets.size())) return;
  tap_ = index;
}

void ScreenMirror::tapRequested() {
  if (!tap_) return;
  tried_ = true;
  const TouchTarget& target = shown_.targets[static_cast<std::size_t>(*tap_)];
  if (!reaches(engine_.stage, target)) return;
  engine_.touches.press(target.centre);
  engine_.touches.release(target.centre);
}

}  // namespace platform::sdl
