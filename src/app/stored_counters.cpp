#include "app/stored_counters.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace app {
namespace {

constexpr std::array<StoredCounter GameState::*, 3> kCounters{
    &GameState::Skips, &GameState::Removes, &GameState::Hints};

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

void loadStoredCounters(platform::BoxStore& store, platform::SystemServices& console,
                        GameState& state) {
  for (const auto counter : kCounters) {
    StoredCounter& c = state.*counter;
    std::shared_ptr<platform::Box> box = store.load(c.name());
    // Stores hand back an empty box, never none; this keeps a faulty one from crashing.
    if (!box) box = std::make_shared<platform::Box>(c.name());
    const std::optional<int> value = readCounter(*box, c.name());
    // The default is about to be written over a value that is there but not a counter.
    if (!value && box->get(c.name())) {
      store.keepAside(c.name(), "\"" + c.name() + "\" is not a whole number");
    }
    c.bind(store, std::move(box), value);
  }
  for (const auto counter : kCounters) console.print(consoleText((state.*counter).value()));
  for (const auto counter : kCounters) {
    StoredCounter& c = state.*counter;
    if (c.value()) continue;
    // A box that could not be read may hold a count the player has earned: the default is
    // only played on, and the box is written again at the counter's next store.
    if (c.box()->unread()) {
      c.setInMemory(kCounterDefault);
    } else {
      c.store(kCounterDefault);
    }
    console.print(consoleText(c.value()));
  }
}

}  // namespace app
