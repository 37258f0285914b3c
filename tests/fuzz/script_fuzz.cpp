// A play script: parsed, then run against a host that adds up what it is asked, as the game's
// clock and touch dispatch would.
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/run/script.h"

namespace {

class Host : public platform::ScriptHost {
 public:
  void advance(platform::Millis d) override { now_ += d; }
  void press(platform::Point p) override { sum_ += p.x + p.y; }
  void move(platform::Point p) override { sum_ += p.x - p.y; }
  void release(platform::Point p) override { sum_ -= p.x; }
  void cancel() override { sum_ = -sum_; }
  bool centreOf(const std::string& name, platform::Point& centre) const override {
    centre = {static_cast<double>(name.size()), 0};
    return name.size() % 2 == 0;
  }
  bool screenshot(const std::string& file) override { return !file.empty(); }
  bool contrast(const std::string& file) override { return !file.empty(); }
  bool quitRequested() const override { return false; }

 private:
  platform::Millis now_{0};
  double sum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const platform::ParsedScript script = platform::parseScript(in);
  Host host;
  std::ostringstream errors;
  platform::runScript(script, host, errors);
  return 0;
}
