#pragma once

#include <string>

#include "content/number_word.h"

namespace scenes {

// "/50": what a count of questions is out of, after the question's number and the score.
inline std::string outOfAllQuestions() {
  return "/" + std::to_string(content::kQuestionCount);
}

}  // namespace scenes
