#pragma once

#include <string>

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

}  // namespace scenes
