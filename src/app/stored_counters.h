#pragma once

#include "app/game_state.h"
#include "platform/services/box_store.h"
#include "platform/services/system_services.h"

namespace app {

// What each counter starts at on the first launch.
inline constexpr int kCounterDefault = 50;

// Loads the boxes "skips", "removes" and "hints" into the state's counters and prints each
// value (or "nil"), then stores the default in every absent one and prints it; a box the store
// could not read takes the default in memory only.
void loadStoredCounters(platform::BoxStore& store, platform::SystemServices& console,
                        GameState& state);

}  // namespace app
