#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/display_config.h"
#include "platform/display/stage.h"
#include "platform/display/touch_dispatcher.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scheduler.h"
#include "platform/services/ad_network.h"
#include "platform/services/audio.h"
#include "platform/services/box_store.h"
#include "platform/services/random.h"
#include "platform/services/system_services.h"
#include "platform/services/trace.h"
#include "platform/time/clock.h"
#include "platform/time/deferred_actions.h"

namespace platform {

// The engine's core: everything that runs the same in a window, a scripted run and a test.
struct Engine {
  Engine(DisplayConfig config, const FontMetrics& metrics);

  DisplayConfig config;
  Clock clock;
  Trace trace{clock};
  DeferredActions deferred;
  Scheduler scheduler{clock, deferred, trace};
  Stage stage;
  SceneManager scenes{stage, scheduler, deferred, trace};
  TouchDispatcher touches{stage, deferred, trace};
};

// What the platform offers the game beyond the engine. Every service already traces its calls.
struct Services {
  Audio& audio;
  BoxStore& boxes;
  SystemServices& system;
  Random& random;
  // Makes the named advert network; the desktop's have no fill.
  std::function<std::unique_ptr<AdNetwork>(const std::string& name)> adNetwork;
};

}  // namespace platform
