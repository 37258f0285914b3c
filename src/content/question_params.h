#pragma once

#include <array>
#include <string>

#include "content/number_word.h"

namespace content {

// What differs from one question scene to the next, apart from its texts: one row of the game
// folder's per-question table (game_file.h).
struct QuestionParams {
  int number = 0;                   // 1..kQuestionCount
  int rightAnswer = 0;              // 1..4, answer 1 at the top
  std::string photo;                // image file in the asset folder
  bool dropsTitleAtEntry = false;   // the title screen is dropped from memory as this starts
  bool dropsResultAtEntry = false;  // the same for the result screen
  bool preloadsAdverts = false;     // the question that warms up the ad network
  bool advertBreakAfter = false;    // its result screen shows an advert
  std::array<int, kAnswersPerQuestion> answerFontSizes{};  // per answer button, top first

  bool operator==(const QuestionParams&) const = default;
};

// The answers' size when the game file names none for a question.
inline constexpr int kAnswerFontSize = 50;

}  // namespace content
