#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/display/geometry.h"

namespace content {

// The room each bank text gets on screen, in content units: what the question screen and the
// hint control lay out with, and what a game folder's texts are checked against.
inline constexpr const char* kBankFont = "marker felt";
inline constexpr double kQuestionTextSize = 70;
inline constexpr std::size_t kQuestionMaxLines = 3;
inline constexpr double kAnswerButtonWidth = 700;
// Kept clear at each end of an answer's button, so no letter touches its rim.
inline constexpr double kAnswerMargin = 20;
inline constexpr double kHintTextSize = 40;
// The widest a question or a hint may run, and what it keeps clear at each edge of the screen.
inline constexpr double kTextMaxWidth = 800;
inline constexpr double kTextEdgeMargin = 24;

// The wrap width of a question, and the widest a hint may be, on a content area w wide.
constexpr double textWidthFor(double w) {
  return std::min(kTextMaxWidth, w - 2 * kTextEdgeMargin);
}

// The content areas a text must fit: the tightest (the base) and the tallest the game gives.
inline constexpr platform::Size kTightestArea{800, 1200};
inline constexpr platform::Size kTallestArea{800, 1867};

}  // namespace content
