/*
 * Builds SDL events by hand, passes them through the translator and checks the kind of input that
 * comes out and, for pointer input, its place in output pixels. Mouse and finger events go in as
 * sequences to one translator, because whether a press, move or release counts depends on what is
 * already held down. Window, key and app events go in singly, each to a new translator, with only
 * the kind checked. No window or renderer is opened: both sizes are constants handed in with every
 * event.
 */
#include "platform/sdl/loop/event_translator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::PixelSize;
using platform::sdl::EventTranslator;
using platform::sdl::InputEvent;
using platform::sdl::InputKind;

// Mouse positions are scaled by output over window, here 900 / 450 = 2 and 1600 / 800 = 2. Finger
// positions are fractions of the output, so 0.5 across is 450 whatever the window size.
constexpr PixelSize kOutput{900, 1600};
constexpr PixelSize kWindow{450, 800};  // a high-density screen: two pixels a mouse unit

// The defaults make an ordinary left button of mouse 0. SDL marks a mouse event it made from a
// touch by setting `which` to SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// `x` and `y` are fractions from 0 to 1, as SDL reports touches, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event key(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// What one event should become. `x` and `y` are in output pixels and are read only for a press,
// move or release, so the other kinds leave them at 0.
struct Expected {
  InputKind kind;
  double x = 0, y = 0;
};

// Runs all the events through a single translator, in order, so that an earlier press decides how
// later events are taken. Each event has exactly one expected result, None included.
void expectSequence(const std::vector<SDL_Event>& events, const std::vector<Expected>& expected) {
  EventTranslator translator;
  // A fatal check, since the loop indexes `expected` by the event's position and would read past
  // its end if the list were shorter.
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const InputEvent got = translator.translate(events[i], kOutput, kWindow);
    EXPECT_EQ(got.kind, expected[i].kind) << "event " << i;
    if (got.kind == InputKind::Press || got.kind == InputKind::Move ||
        got.kind == InputKind::Release) {
      // Near-exact equality works because the fractions used for accepted touches (0.25, 0.5,
      // 0.75) are exact as floats. A touch at 0.1f would miss 90 by more than this check allows,
      // so such values appear only on ignored fingers.
      EXPECT_DOUBLE_EQ(got.pixel.x, expected[i].x) << "event " << i;
      EXPECT_DOUBLE_EQ(got.pixel.y, expected[i].y) << "event " << i;
    }
  }
}

// Motion counts only between a press and its release: the moves before and after give None, and so
// does a second release with nothing held. The press at 100, 200 comes out at 200, 400.
TEST(EventTranslatorTest, LeftMouseButtonIsThePointerInOutputPixels) {
  expectSequence({mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200),
                  mouseMotion(110, 210), mouseButton(SDL_MOUSEBUTTONUP, 120, 220),
                  mouseMotion(130, 230), mouseButton(SDL_MOUSEBUTTONUP, 130, 230)},
                 {{InputKind::None},
                  {InputKind::Press, 200, 400},
                  {InputKind::Move, 220, 420},
                  {InputKind::Release, 240, 440},
                  {InputKind::None},
                  {InputKind::None}});
}

// The closing motion shows that neither press was quietly taken as the pointer going down, which
// would have made it a Move.
TEST(EventTranslatorTest, OtherButtonsAndMiceMadeFromTouchesAreIgnored) {
  expectSequence({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
                  mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                  mouseMotion(20, 20)},
                 {{InputKind::None}, {InputKind::None}, {InputKind::None}});
}

// Finger 8 stays ignored through its whole first touch, even its release, while finger 7 is down.
// Once 7 has lifted, a new touch by 8 is the pointer: 0.25 * 900 = 225 and 0.75 * 1600 = 1200.
TEST(EventTranslatorTest, FirstFingerIsThePointerAndOthersAreIgnored) {
  expectSequence({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
                  finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
                  finger(SDL_FINGERUP, 8, 0.2f, 0.2f), finger(SDL_FINGERUP, 7, 0.75f, 0.5f),
                  finger(SDL_FINGERDOWN, 8, 0.25f, 0.75f)},
                 {{InputKind::Press, 450, 400},
                  {InputKind::None},
                  {InputKind::None},
                  {InputKind::Move, 450, 800},
                  {InputKind::None},
                  {InputKind::Release, 675, 800},
                  {InputKind::Press, 225, 1200}});
}

// A mouse and a touch screen on one machine are still one pointer: while one of them is down
// the other's presses, moves and releases are ignored, as a second finger's are.
TEST(EventTranslatorTest, MouseAndFingerDownTogetherAreOnePointer) {
  // The finger holds the pointer first, so a whole mouse click passes unseen. After its release
  // the mouse takes over and a whole touch by finger 8 is ignored in turn, until the mouse lifts
  // at 30, 40, which is 60, 80 in the output.
  expectSequence({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10),
                  mouseMotion(20, 20), mouseButton(SDL_MOUSEBUTTONUP, 20, 20),
                  finger(SDL_FINGERUP, 7, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10),
                  finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f),
                  finger(SDL_FINGERUP, 8, 0.2f, 0.2f), mouseButton(SDL_MOUSEBUTTONUP, 30, 40)},
                 {{InputKind::Press, 450, 400},
                  {InputKind::None},
                  {InputKind::None},
                  {InputKind::None},
                  {InputKind::Release, 450, 800},
                  {InputKind::Press, 20, 20},
                  {InputKind::None},
                  {InputKind::None},
                  {InputKind::None},
                  {InputKind::Release, 60, 80}});
}

// After a reset the releases of what was held must produce nothing, since the press they belong to
// has been forgotten.
TEST(EventTranslatorTest, ResetDropsThePointerHeldDown) {
  EventTranslator translator;
  translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), kOutput, kWindow);
  translator.translate(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), kOutput, kWindow);
  translator.reset();
  EXPECT_EQ(translator.translate(mouseButton(SDL_MOUSEBUTTONUP, 1, 1), kOutput, kWindow).kind,
            InputKind::None);
  EXPECT_EQ(translator.translate(finger(SDL_FINGERUP, 3, 0.5f, 0.5f), kOutput, kWindow).kind,
            InputKind::None);
  // A reset leaves no block behind: the next press counts at once.
  EXPECT_EQ(translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), kOutput, kWindow).kind,
            InputKind::Press);
}

// One event and the kind it must become. `name` also ends the test's name, so it has to be unique
// and hold only letters, digits and underscores.
struct LifecycleCase {
  const char* name;
  SDL_Event event;
  InputKind kind;

  // Test names show the case, not its bytes.
  friend void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }
};

class LifecycleEventTest : public testing::TestWithParam<LifecycleCase> {};

// No pointer is down here, so the result rests on the event alone.
TEST_P(LifecycleEventTest, BecomesTheLoopsEvent) {
  EventTranslator translator;
  EXPECT_EQ(translator.translate(GetParam().event, kOutput, kWindow).kind, GetParam().kind);
}

// Several events share a kind, and SDL sends both background events on one trip to the background,
// so a Pause can follow a Pause. The space key stands for keys that do nothing.
INSTANTIATE_TEST_SUITE_P(
    Events, LifecycleEventTest,
    testing::Values(
        LifecycleCase{"QUIT", plain(SDL_QUIT), InputKind::Quit},
        LifecycleCase{"Window_CLOSE", windowEvent(SDL_WINDOWEVENT_CLOSE), InputKind::Quit},
        LifecycleCase{"Key_ESCAPE", key(SDLK_ESCAPE), InputKind::Quit},
        LifecycleCase{"Key_AC_BACK", key(SDLK_AC_BACK), InputKind::Quit},
        LifecycleCase{"Key_SPACE", key(SDLK_SPACE), InputKind::None},
        LifecycleCase{"APP_WILLENTERBACKGROUND", plain(SDL_APP_WILLENTERBACKGROUND),
                      InputKind::Pause},
        LifecycleCase{"APP_DIDENTERBACKGROUND", plain(SDL_APP_DIDENTERBACKGROUND),
                      InputKind::Pause},
        LifecycleCase{"Window_MINIMIZED", windowEvent(SDL_WINDOWEVENT_MINIMIZED), InputKind::Pause},
        LifecycleCase{"Window_HIDDEN", windowEvent(SDL_WINDOWEVENT_HIDDEN), InputKind::Pause},
        LifecycleCase{"APP_DIDENTERFOREGROUND", plain(SDL_APP_DIDENTERFOREGROUND),
                      InputKind::Resume},
        LifecycleCase{"Window_RESTORED", windowEvent(SDL_WINDOWEVENT_RESTORED), InputKind::Resume},
        LifecycleCase{"Window_SHOWN", windowEvent(SDL_WINDOWEVENT_SHOWN), InputKind::Resume},
        LifecycleCase{"Window_EXPOSED", windowEvent(SDL_WINDOWEVENT_EXPOSED), InputKind::Redraw},
        LifecycleCase{"Window_SIZE_CHANGED", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED),
                      InputKind::Redraw},
        LifecycleCase{"RENDER_TARGETS_RESET", plain(SDL_RENDER_TARGETS_RESET),
                      InputKind::DeviceReset},
        LifecycleCase{"RENDER_DEVICE_RESET", plain(SDL_RENDER_DEVICE_RESET),
                      InputKind::DeviceReset}),
    [](const testing::TestParamInfo<LifecycleCase>& info) { return std::string(info.param.name); });

}  // namespace
