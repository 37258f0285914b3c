#include "support/right_answers.h"

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace test_support {
namespace {

constexpr int kQuestions = 50;

std::array<int, kQuestions> readAnswers() {
  const std::string path = TAVIN_FIXTURE_DIR "/right_answers.txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::array<int, kQuestions> answers{};
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#")) continue;
    std::istringstream fields(line);
    for (int answer; fields >> answer; ++count) {
      if (count >= kQuestions || answer < 1 || answer > 4)
        throw std::runtime_error(path + ": not fifty answers from 1 to 4");
      answers[count] = answer;
    }
    if (!fields.eof()) throw std::runtime_error(path + ": not a number in \"" + line + "\"");
  }
  if (count != kQuestions) throw std::runtime_error(path + ": not fifty answers from 1 to 4");
  return answers;
}

}  // namespace

int expectedRightAnswer(int n) {
  static const std::array<int, kQuestions> answers = readAnswers();
  if (n < 1 || n > kQuestions) throw std::out_of_range("no question " + std::to_string(n));
  return answers[n - 1];
}

}  // namespace test_support
