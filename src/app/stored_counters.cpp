#include "app/stored_counters.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace app {
namespace {

struct Counter {
  const char* name;  // both the box and the key
  std::shared_ptr<platform::Box> StoredBoxes::*box;
  std::optional<int> GameState::*value;
};

constexpr std::array<Counter, 3> kCounters{{
    {"skips", &StoredBoxes::myData1, &GameState::Skips},
    {"removes", &StoredBoxes::myData2, &GameState::Removes},
    {"hints", &StoredBoxes::myData3, &GameState::Hints},
}};

// Only a JSON integer that fits an int counts. The game only ever writes integers, so a float
// (even 3.0), a string or anything else is not its own and is treated as absent.
std::optional<int> readCounter(const platform::Box& box, const std::string& key) {
  const std::optional<nlohmann::json> stored = box.get(key);
  if (!stored || !stored->is_number_integer()) return std::nullopt;
  if (stored->is_number_unsigned()) {
    const auto v = stored->get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  const auto v = stored->get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(v);
}

std::string consoleText(const std::optional<int>& value) {
  return value ? std::to_string(*value) : "nil";
}

}  // namespace

StoredBoxes loadStoredCounters(platform::BoxStore& store, platform::SystemServices& console,
                               GameState& state) {
  StoredBoxes boxes;
  for (const Counter& c : kCounters) {
    boxes.*c.box = store.load(c.name);
    // Stores hand back an empty box, never none; this keeps a faulty one from crashing.
    if (!(boxes.*c.box)) boxes.*c.box = std::make_shared<platform::Box>(c.name);
  }
  for (const Counter& c : kCounters) {
    state.*c.value = readCounter(*(boxes.*c.box), c.name);
    console.print(consoleText(state.*c.value));
  }
  for (const Counter& c : kCounters) {
    if (state.*c.value) continue;
    writeCounter(store, *(boxes.*c.box), c.name, kCounterDefault);
    state.*c.value = kCounterDefault;
    console.print(consoleText(state.*c.value));
  }
  return boxes;
}

void writeCounter(platform::BoxStore& store, platform::Box& box, const std::string& key,
                  int value) {
  box.set(key, value);
  store.save(box);
}

}  // namespace app
