#include "platform/engine.h"

namespace platform {

Engine::Engine(DisplayConfig config, const FontMetrics& metrics)
    : config(config),
      stage{
          Size{static_cast<double>(config.contentWidth), static_cast<double>(config.contentHeight)},
          metrics, &trace} {
  // A press during a scene transition would act on a screen that is going away.
  touches.setBlocked([this] { return scenes.inTransition(); });
}

}  // namespace platform
