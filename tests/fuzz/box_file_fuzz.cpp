// A box file as the game reads it at start-up: the store's load, the counter's checks, the
// default written back and the trace line of that save (which prints the whole box).
#include <sstream>

#include "app/stored_counters.h"
#include "fuzz/fuzz_input_file.h"
#include "platform/desktop/file_box_store.h"
#include "platform/services/trace.h"
#include "platform/services/tracing_services.h"

namespace {

class Console : public platform::SystemServices {
 public:
  void hideStatusBar() override {}
  void setImmersiveSticky() override {}
  platform::PixelSize pixelSize() const override { return {}; }
  std::string platformName() const override { return {}; }
  std::string platformVersion() const override { return {}; }
  void openUrl(const std::string&) override {}
  void print(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::writeInput("skips.json", data, size);
  platform::FileBoxStore store(fuzz::workDir());
  platform::Clock clock;
  std::ostringstream traced;
  platform::Trace trace(clock, &traced);
  platform::TracingBoxStore tracedStore(store, trace);
  Console console;
  app::GameState state;
  app::loadStoredCounters(tracedStore, console, state);
  return 0;
}
