#pragma once

#include <string>
#include <vector>

#include "content/number_word.h"

namespace scenes {

using content::kQuestionCount;

// Every scene name the game registers, requests or removes comes from here.
inline constexpr const char* kTitleScene = "start";
inline constexpr const char* kResultScene = "next";

// "ques1" … "ques50"; std::out_of_range outside 1..kQuestionCount.
inline std::string questionScene(int n) {
  content::requireQuestionNumber(n);
  return "ques" + std::to_string(n);
}

// Every name above: each must be registered.
inline std::vector<std::string> sceneNames() {
  std::vector<std::string> names{kTitleScene, kResultScene};
  for (int n = 1; n <= kQuestionCount; ++n) names.push_back(questionScene(n));
  return names;
}

}  // namespace scenes
