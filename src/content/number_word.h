#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace content {

inline constexpr int kQuestionCount = 50;
inline constexpr int kAnswersPerQuestion = 4;

// Throws std::out_of_range, naming n, outside 1..kQuestionCount: the one check of a question
// number that every table and name keyed by it shares.
void requireQuestionNumber(int n);

// The English word for n in lower case, joined with "_" above twenty ("twenty_one").
// Throws std::out_of_range outside 1..kQuestionCount.
std::string numberWord(int n);

// The bank's key for question n: numberWord(n), then "_" + suffix when suffix is not empty.
std::string bankKey(int n, std::string_view suffix = {});
std::string questionKey(int n);
std::string answerKey(int n, int k);  // k is 1..kAnswersPerQuestion, else std::out_of_range
std::string hintKey(int n);

// Every key the bank holds, in the order it is checked: by question, then the question,
// its answers from the top and its hint.
std::vector<std::string> bankKeys();

}  // namespace content
