/*
 * Holds a built-in table of question rows. build derives one row from the arrays and rules here,
 * table collects the rows in order, and questionParams checks the number before indexing them.
 */
#include "content/question_params.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace content {
namespace {

// Entry n - 1 belongs to question n, so the order matters.
constexpr std::array<int, kQuestionCount> kRightAnswers = {
    3, 4, 2, 3, 1, 3, 1, 4, 4, 2, 1, 4, 2, 1, 3, 2, 1, 2, 3, 3, 2, 2, 3, 1, 1,
    4, 3, 2, 4, 4, 2, 3, 1, 2, 3, 4, 4, 2, 4, 3, 1, 4, 2, 2, 4, 4, 1, 1, 3, 4};

// Questions that drop the result screen from memory as they start.
constexpr std::array<int, 12> kDropsResult = {2, 5, 10, 15, 20, 24, 25, 30, 35, 40, 45, 50};

constexpr int kPhotoCount = 4;

std::array<int, 4> answerFontSizes(int n) {
  // Question 19's first and third answers are long phrases.
  if (n == 19) return {40, 50, 40, 50};
  return {50, 50, 50, 50};
}

QuestionParams build(int n) {
  return QuestionParams{
      .number = n,
      .rightAnswer = kRightAnswers[n - 1],
      .photo = "tavin" + std::to_string((n - 1) % kPhotoCount + 1) + ".jpg",
      .dropsTitleAtEntry = n == 3,
      .dropsResultAtEntry =
          std::find(kDropsResult.begin(), kDropsResult.end(), n) != kDropsResult.end(),
      .preloadsAdverts = n == 1,
      .answerFontSizes = answerFontSizes(n),
  };
}

const std::vector<QuestionParams>& table() {
  // Built once, on the first call, and kept until the program ends, so references handed out stay
  // valid.
  static const std::vector<QuestionParams> rows = [] {
    std::vector<QuestionParams> built;
    for (int n = 1; n <= kQuestionCount; ++n) built.push_back(build(n));
    return built;
  }();
  return rows;
}

}  // namespace

const QuestionParams& questionParams(int n) {
  if (n < 1 || n > kQuestionCount) {
    throw std::out_of_range("no question " + std::to_string(n));
  }
  return table()[n - 1];
}

}  // namespace content
