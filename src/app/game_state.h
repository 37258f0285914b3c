#pragma once

#include <optional>

namespace app {

// The one record of play that lives for the whole run and that every scene reaches.
struct GameState {
  int level = 1;          // the question being played, or just left
  int numberCorrect = 0;  // right answers in this game
  bool isCorrect = true;  // outcome of the question being left; true between questions
  // Stored counters: empty only between a read that found nothing and its default.
  std::optional<int> Hints;
  std::optional<int> Skips;
  std::optional<int> Removes;
};

}  // namespace app
