#pragma once

#include <memory>

#include "app/game_description.h"
#include "platform/sdl/text/font_library.h"

namespace test_support {

// The game's three faces, opened once for a whole test suite: a fixture derives from this
// (with its own Test base) and reads fonts().
template <typename Base>
class WithGameFonts : public Base {
 protected:
  static void SetUpTestSuite() {
    fonts_ = std::make_unique<platform::sdl::FontLibrary>(app::gameDescription().fonts);
  }
  static void TearDownTestSuite() { fonts_.reset(); }
  static const platform::sdl::FontLibrary& fonts() { return *fonts_; }

 private:
  static inline std::unique_ptr<platform::sdl::FontLibrary> fonts_;
};

}  // namespace test_support
