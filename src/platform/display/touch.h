#pragma once

#include <functional>
#include <string_view>

#include "platform/display/geometry.h"

namespace platform {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

std::string_view phaseName(TouchPhase phase);  // "began", "moved", "ended", "cancelled"

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  Point position;                   // content units
  DisplayObject* target = nullptr;  // the object that took the press; valid during the call
};

using TouchHandler = std::function<void(const TouchEvent&)>;

}  // namespace platform
