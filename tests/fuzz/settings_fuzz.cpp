// The settings file: every input either loads or is refused with a SettingsError, one line
// naming the file.
#include "app/settings.h"
#include "fuzz/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::writeInput("settings.json", data, size);
  try {
    app::loadSettings(file);
  } catch (const app::SettingsError& e) {
    if (!fuzz::namesFileOnOneLine(e.what(), file)) __builtin_trap();
  }
  return 0;
}
