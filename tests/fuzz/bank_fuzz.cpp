// The question bank: every input either loads or is refused with a BankError, one line naming
// the file.
#include "content/bank_error.h"
#include "content/question_bank.h"
#include "fuzz/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::writeInput("questions.json", data, size);
  try {
    content::QuestionBank::load(file);
  } catch (const content::BankError& e) {
    if (!fuzz::namesFileOnOneLine(e.what(), file)) __builtin_trap();
  }
  return 0;
}
