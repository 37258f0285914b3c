#pragma once

#include <array>
#include <string>

#include "content/number_word.h"

namespace content {

// What differs from one question scene to the next, apart from its texts.
struct QuestionParams {
  int number;                          // 1..kQuestionCount
  int rightAnswer;                     // 1..4, answer 1 at the top
  std::string photo;                   // image file in the asset folder
  bool dropsTitleAtEntry;              // the title screen is dropped from memory as this starts
  bool dropsResultAtEntry;             // the same for the result screen
  bool preloadsAdverts;                // only the first question warms up the ad network
  std::array<int, 4> answerFontSizes;  // per answer button, top first
};

// Throws std::out_of_range outside 1..kQuestionCount.
const QuestionParams& questionParams(int n);

}  // namespace content
