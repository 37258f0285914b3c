#include "platform/sdl/render/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using platform::sdl::SdlWindow;

// A window asked for the accelerated renderer on a driver without OpenGL (SDL's dummy driver)
// still opens, and the software renderer draws it; a window made without its renderer gets it
// later, once.
TEST(SdlWindow, OpensWithoutOpenGlAndTakesItsRendererLater) {
  for (const bool software : {false, true}) {
    SdlWindow window({"window test", {200, 300}, false, software}, SdlWindow::WithoutRenderer{});
    ASSERT_NE(window.window(), nullptr) << "software " << software;
    EXPECT_EQ(window.renderer(), nullptr);
    window.addRenderer();
    SDL_Renderer* made = window.renderer();
    ASSERT_NE(made, nullptr) << "software " << software;
    EXPECT_EQ(window.outputSize().width, 200);
    EXPECT_EQ(window.outputSize().height, 300);
    window.addRenderer();
    EXPECT_EQ(window.renderer(), made);
  }
}

}  // namespace
