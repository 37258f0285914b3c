#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "platform/services/random.h"

namespace test_support {

// Hands out the queued draws first, as they are, even outside the range asked for; then
// seeded ones. Remembers every range asked for.
class ScriptedRandom : public platform::Random {
 public:
  explicit ScriptedRandom(std::uint64_t seed) : fallback_(seed) {}

  int uniform(int lo, int hi) override {
    ranges.emplace_back(lo, hi);
    if (queued.empty()) return fallback_.uniform(lo, hi);
    const int draw = queued.front();
    queued.pop_front();
    return draw;
  }

  std::deque<int> queued;
  std::vector<std::pair<int, int>> ranges;

 private:
  platform::SeededRandom fallback_;
};

}  // namespace test_support
