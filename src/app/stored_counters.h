#pragma once

#include <memory>
#include <string>

#include "app/game_state.h"
#include "platform/services/box_store.h"
#include "platform/services/system_services.h"

namespace app {

// What each counter starts at on the first launch.
inline constexpr int kCounterDefault = 50;

// Each counter lives in a box of its own, under a key of the same name as the box.
struct StoredBoxes {
  std::shared_ptr<platform::Box> myData1;  // "skips"
  std::shared_ptr<platform::Box> myData2;  // "removes"
  std::shared_ptr<platform::Box> myData3;  // "hints"
};

// Loads the three boxes, reads Skips, Removes and Hints into the state and prints each (or
// "nil"), then gives every absent one the default, saves it and prints it.
StoredBoxes loadStoredCounters(platform::BoxStore& store, platform::SystemServices& console,
                               GameState& state);

// Stores the value under the key and saves the box at once; a failed save is not reported.
void writeCounter(platform::BoxStore& store, platform::Box& box, const std::string& key, int value);

}  // namespace app
