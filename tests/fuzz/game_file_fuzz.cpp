// A game folder's game.json: every input either loads, whole and in range, or is refused with a
// BankError, one line naming the file.
#include <cstdlib>

#include "content/bank_error.h"
#include "content/game_file.h"
#include "fuzz/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::writeInput("game.json", data, size);
  try {
    const content::GameFile game = content::GameFile::load(file);
    // What the scenes index by: a loaded file that breaks these would crash a game later.
    if (game.questions.size() != content::kQuestionCount) std::abort();
    for (int n = 1; n <= content::kQuestionCount; ++n) {
      const content::QuestionParams& row = game.question(n);
      if (row.number != n || row.rightAnswer < 1 || row.rightAnswer > 4 || row.photo.empty()) {
        std::abort();
      }
    }
  } catch (const content::BankError& e) {
    if (!fuzz::namesFileOnOneLine(e.what(), file)) __builtin_trap();
  }
  return 0;
}
