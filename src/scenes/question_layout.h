#pragma once

#include "content/number_word.h"
#include "content/text_room.h"
#include "platform/display/geometry.h"

namespace scenes {

// The question screen's face, sizes and colours, in content units.
inline constexpr const char* kQuestionFont = content::kBankFont;
inline constexpr double kQuestionTextSize = content::kQuestionTextSize;
inline constexpr double kLevelTextSize = 30;
inline constexpr double kWrongTextSize = 95;
inline constexpr double kHintTextSize = content::kHintTextSize;
inline constexpr platform::Size kAnswerButtonSize{content::kAnswerButtonWidth, 100};
// Top edges of answers 1 to 4, measured up from the bottom of the content area.
inline constexpr double kAnswerTopsFromBottom[content::kAnswersPerQuestion] = {750, 600, 450, 300};
inline constexpr double kHintButtonSize = 100;
inline constexpr platform::Color kRightTint = platform::kGreen;
inline constexpr platform::Color kWrongTint = platform::kRed;
inline constexpr platform::Color kHintCountColor = platform::kGreen;

}  // namespace scenes
