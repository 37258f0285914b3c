/*
 * Reads the answer table from the game's JSON on the first request and keeps it for the life of
 * the process, so later requests only index an array.
 */
#include "support/right_answers.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace test_support {
namespace {

constexpr int kQuestions = 50;

std::array<int, kQuestions> readAnswers() {
  const std::string path = TAVIN_ASSET_DIR "/game.json";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  const auto answers =
      nlohmann::json::parse(in, nullptr, false).value("rightAnswers", nlohmann::json());
  if (!answers.is_array() || answers.size() != kQuestions) {
    throw std::runtime_error(path + ": not fifty right answers");
  }
  std::array<int, kQuestions> out{};
  for (int i = 0; i < kQuestions; ++i) {
    // The type is tested first, so 2.0 is refused although it lies in the range.
    if (!answers[i].is_number_integer() || answers[i] < 1 || answers[i] > 4)
      throw std::runtime_error(path + ": not fifty right answers from 1 to 4");
    out[i] = answers[i].get<int>();
  }
  return out;
}

}  // namespace

int expectedRightAnswer(int n) {
  // Runs before the range check, so an unreadable file is reported ahead of a bad n. If it throws,
  // the static stays unset and the next call reads again.
  static const std::array<int, kQuestions> answers = readAnswers();
  if (n < 1 || n > kQuestions) throw std::out_of_range("no question " + std::to_string(n));
  return answers[n - 1];
}

}  // namespace test_support
