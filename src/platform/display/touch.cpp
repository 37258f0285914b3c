/*
 * Gives each touch phase the lowercase word used in touch traces.
 */
#include "platform/display/touch.h"

namespace platform {

std::string_view phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "unknown";
}

}  // namespace platform
