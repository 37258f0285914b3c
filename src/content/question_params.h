#pragma once

#include <array>
#include <string>
#include <vector>

namespace content {

// What differs from one question scene to the next, apart from its texts.
struct QuestionParams {
  int number;                               // 1..50
  std::string numberWord;                   // the bank's key stem, "twenty_one"
  int rightAnswer;                          // 1..4, answer 1 at the top
  std::string photo;                        // image file in the asset folder
  std::vector<std::string> removedAtEntry;  // scenes to drop from memory when this one starts
  bool preloadsAdverts;                     // only the first question warms up the ad network
  std::array<int, 4> answerFontSizes;       // per answer button, top first
};

// Throws std::out_of_range outside 1..50.
const QuestionParams& questionParams(int n);

// The scene's registered name, "ques" followed by n; std::out_of_range outside 1..50.
std::string sceneName(int n);

}  // namespace content
