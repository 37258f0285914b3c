/*
 * Checks the table of per-question settings: rows are fetched by question number from
 * questionParams and compared with rules that span the whole table. Several tests loop over all
 * questions and print the number on failure, so a wrong row can be found at once. The right
 * answers are held against a second list in the tests' support code, so changing one means
 * changing both.
 */
#include "content/question_params.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "support/right_answers.h"

namespace content {
namespace {

TEST(QuestionParams, EachRowDescribesItsOwnQuestion) {
  for (int n = 1; n <= kQuestionCount; ++n) {
    const auto& p = questionParams(n);
    EXPECT_EQ(p.number, n);
    EXPECT_GE(p.rightAnswer, 1) << n;
    EXPECT_LE(p.rightAnswer, 4) << n;
  }
}

TEST(QuestionParams, EveryRightAnswerIsTheOneTheTestsKeep) {
  for (int n = 1; n <= kQuestionCount; ++n) {
    EXPECT_EQ(questionParams(n).rightAnswer, test_support::expectedRightAnswer(n)) << n;
  }
}

TEST(QuestionParams, UsesEveryAnswerPositionAsTheRightOne) {
  std::set<int> positions;
  for (int n = 1; n <= kQuestionCount; ++n) positions.insert(questionParams(n).rightAnswer);
  EXPECT_EQ(positions, (std::set<int>{1, 2, 3, 4}));
}

TEST(QuestionParams, PhotosCycleThroughFour) {
  // The photo number is (n - 1) % 4 + 1: question 48 gives 47 % 4 + 1 = 4, and question 50 gives
  // 49 % 4 + 1 = 2.
  const std::pair<int, const char*> cases[] = {
      {1, "tavin1.jpg"}, {2, "tavin2.jpg"}, {3, "tavin3.jpg"},  {4, "tavin4.jpg"},
      {5, "tavin1.jpg"}, {9, "tavin1.jpg"}, {48, "tavin4.jpg"}, {50, "tavin2.jpg"}};
  for (const auto& [n, photo] : cases) EXPECT_EQ(questionParams(n).photo, photo) << n;
}

TEST(QuestionParams, DropsScenesOnlyAtTheirQuestions) {
  // The multiples of five, with 2 and 24 besides.
  const std::set<int> dropsResult = {2, 5, 10, 15, 20, 24, 25, 30, 35, 40, 45, 50};
  for (int n = 1; n <= kQuestionCount; ++n) {
    EXPECT_EQ(questionParams(n).dropsTitleAtEntry, n == 3) << n;
    EXPECT_EQ(questionParams(n).dropsResultAtEntry, dropsResult.contains(n)) << n;
  }
}

TEST(QuestionParams, OnlyTheFirstQuestionPreloadsAdverts) {
  for (int n = 1; n <= kQuestionCount; ++n) EXPECT_EQ(questionParams(n).preloadsAdverts, n == 1);
}

TEST(QuestionParams, OnlyQuestionNineteenShrinksAnswers) {
  const std::array<int, 4> usual = {50, 50, 50, 50};
  for (int n = 1; n <= kQuestionCount; ++n) {
    if (n == 19) continue;
    EXPECT_EQ(questionParams(n).answerFontSizes, usual) << n;
  }
  EXPECT_EQ(questionParams(19).answerFontSizes, (std::array<int, 4>{40, 50, 40, 50}));
}

TEST(QuestionParams, RejectsQuestionsOutsideTheGame) {
  for (const int n : {0, 51, -3}) EXPECT_THROW(questionParams(n), std::out_of_range) << n;
}

}  // namespace
}  // namespace content
