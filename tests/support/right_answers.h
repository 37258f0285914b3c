#pragma once

namespace test_support {

// The right answer (1 to 4) to question n (1 to 50) of the Tavin game, read straight from
// assets/game.json with no help from the game's own loader. Throws std::runtime_error if the
// file is missing or damaged, std::out_of_range outside 1..50.
int expectedRightAnswer(int n);

}  // namespace test_support
