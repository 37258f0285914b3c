#pragma once

#include <string>
#include <vector>

#include "content/question_params.h"

namespace scenes {

// Every scene name the game registers, requests or removes comes from here.
inline constexpr const char* kTitleScene = "start";
inline constexpr const char* kResultScene = "next";
inline constexpr int kQuestionCount = 50;

// "ques1" … "ques50"; std::out_of_range outside 1..50.
inline std::string questionScene(int n) {
  return content::sceneName(n);
}

// Every name above: each must be registered.
inline std::vector<std::string> sceneNames() {
  std::vector<std::string> names{kTitleScene, kResultScene};
  for (int n = 1; n <= kQuestionCount; ++n) names.push_back(questionScene(n));
  return names;
}

}  // namespace scenes
