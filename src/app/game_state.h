#pragma once

#include "app/stored_counter.h"

namespace app {

// The one record of play that lives for the whole run and that every scene reaches.
struct GameState {
  int level = 1;          // the question being played, or just left
  int numberCorrect = 0;  // right answers in this game
  bool isCorrect = true;  // outcome of the question being left; true between questions
  // Stored counters, each in the box of the same name ("hints" is myData3).
  StoredCounter Hints{"hints"};
  StoredCounter Skips{"skips"};
  StoredCounter Removes{"removes"};
};

}  // namespace app
