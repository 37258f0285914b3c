#include "platform/files/json_keys.h"

#include <set>
#include <vector>

namespace platform {

ParsedJson parseNotingRepeatedKeys(const std::string& text, int keyDepth, bool allowExceptions) {
  ParsedJson parsed;
  std::vector<std::set<std::string>> open;  // the keys seen so far in each object being read
  const auto noteKeys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& key) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) {
      open.emplace_back();
    } else if (event == Event::object_end && !open.empty()) {
      open.pop_back();
    } else if (event == Event::key && !open.empty() && depth <= keyDepth && !parsed.repeatedKey &&
               !open.back().insert(key.get<std::string>()).second) {
      parsed.repeatedKey = key.get<std::string>();
    }
    return true;
  };
  parsed.value = nlohmann::json::parse(text, noteKeys, allowExceptions);
  return parsed;
}

}  // namespace platform
