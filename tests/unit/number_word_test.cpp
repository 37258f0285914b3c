/*
 * Checks how question numbers are spelt as words and how those words build the keys of a question,
 * its four answers and its hint. The key tests rely on the same range as the word tests: questions
 * 1 to 50, with std::out_of_range outside it.
 */
#include "content/number_word.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace content {
namespace {

struct WordCase {
  int n;
  const char* word;
};

TEST(NumberWord, SpellsEachFormOfNumber) {
  const WordCase cases[] = {
      {1, "one"},         {7, "seven"},        {13, "thirteen"}, {20, "twenty"},
      {21, "twenty_one"}, {29, "twenty_nine"}, {30, "thirty"},   {39, "thirty_nine"},
      {40, "forty"},      {44, "forty_four"},  {50, "fifty"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberWord(c.n), c.word) << "n = " << c.n;
}

TEST(NumberWord, RejectsNumbersOutsideTheGame) {
  for (const int n : {-1, 0, 51, 100}) EXPECT_THROW(numberWord(n), std::out_of_range) << n;
}

TEST(BankKeys, BuildEachKindOfKey) {
  EXPECT_EQ(questionKey(21), "twenty_one");
  EXPECT_EQ(answerKey(21, 1), "twenty_one_answer_1");
  EXPECT_EQ(answerKey(3, 4), "three_answer_4");
  EXPECT_EQ(hintKey(50), "fifty_hint");
  EXPECT_EQ(bankKey(12, "hint"), "twelve_hint");
  EXPECT_EQ(bankKey(12), "twelve");
}

TEST(BankKeys, RejectAnswersAndQuestionsOutOfRange) {
  // 0 and 5 are the nearest numbers outside answers 1 to 4; the question is valid, so the answer
  // must cause the throw.
  EXPECT_THROW(answerKey(1, 0), std::out_of_range);
  EXPECT_THROW(answerKey(1, 5), std::out_of_range);
  EXPECT_THROW(hintKey(51), std::out_of_range);
  EXPECT_THROW(questionKey(0), std::out_of_range);
}

TEST(BankKeys, ListsSixDistinctKeysPerQuestionInCheckingOrder) {
  const auto keys = bankKeys();
  ASSERT_EQ(keys.size(), std::size_t{kQuestionCount * 6});
  // A set drops repeats, so equal sizes mean that none of the 50 * 6 = 300 keys occurs twice.
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
  const std::vector<std::string> firstQuestion(keys.begin(), keys.begin() + 6);
  EXPECT_EQ(firstQuestion, (std::vector<std::string>{"one", "one_answer_1", "one_answer_2",
                                                     "one_answer_3", "one_answer_4", "one_hint"}));
  EXPECT_EQ(keys.back(), "fifty_hint");
}

}  // namespace
}  // namespace content
