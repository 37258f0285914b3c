/*
 * Builds the bank's keys from question numbers. The key functions all go through bankKey and so
 * numberWord, which applies the shared range check, and bankKeys strings them together in checking
 * order.
 */
#include "content/number_word.h"

#include <array>
#include <stdexcept>

namespace content {
namespace {

constexpr std::array<std::string_view, 20> kUnits = {
    "one",     "two",     "three",     "four",     "five",     "six",      "seven",
    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen", "fourteen",
    "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};

// Indexed by the tens digit. The two empty entries are not reached, as numbers up to twenty return
// earlier; a question count of 60 or more would need further entries.
constexpr std::array<std::string_view, 6> kTens = {"", "", "twenty", "thirty", "forty", "fifty"};

}  // namespace

void requireQuestionNumber(int n) {
  if (n < 1 || n > kQuestionCount) {
    throw std::out_of_range("question number " + std::to_string(n) + " is outside 1.." +
                            std::to_string(kQuestionCount));
  }
}

std::string numberWord(int n) {
  requireQuestionNumber(n);
  if (n <= 20) return std::string(kUnits[n - 1]);
  std::string word(kTens[n / 10]);
  // 42 takes kTens[4] and kUnits[1] to make "forty_two"; 30 has no units and stays "thirty".
  if (n % 10 != 0) {
    word += '_';
    word += kUnits[n % 10 - 1];
  }
  return word;
}

std::string bankKey(int n, std::string_view suffix) {
  std::string key = numberWord(n);
  if (!suffix.empty()) {
    key += '_';
    key += suffix;
  }
  return key;
}

std::string questionKey(int n) {
  return bankKey(n);
}

std::string answerKey(int n, int k) {
  if (k < 1 || k > kAnswersPerQuestion) {
    throw std::out_of_range("answer number " + std::to_string(k) + " is outside 1.." +
                            std::to_string(kAnswersPerQuestion));
  }
  return bankKey(n, "answer_" + std::to_string(k));
}

std::string hintKey(int n) {
  return bankKey(n, "hint");
}

std::vector<std::string> bankKeys() {
  std::vector<std::string> keys;
  // The 2 stands for the question and its hint: 50 * (4 + 2) = 300 keys.
  keys.reserve(kQuestionCount * (kAnswersPerQuestion + 2));
  for (int n = 1; n <= kQuestionCount; ++n) {
    keys.push_back(questionKey(n));
    for (int k = 1; k <= kAnswersPerQuestion; ++k) keys.push_back(answerKey(n, k));
    keys.push_back(hintKey(n));
  }
  return keys;
}

}  // namespace content
