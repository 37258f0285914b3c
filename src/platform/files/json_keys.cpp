#include "platform/files/json_keys.h"

#include <set>
#include <utility>
#include <vector>

namespace platform {

ParsedJson parseNotingRepeatedKeys(const std::string& text, int keyDepth, bool allowExceptions) {
  ParsedJson parsed;
  // Each object or array being read: the keys an object has given so far, the last of them, and
  // the path of object keys that leads to it ("answerFontSizes." for that field's object).
  struct Open {
    bool object = false;
    std::set<std::string> keys;
    std::string last;
    std::string path;
  };
  std::vector<Open> open;
  const auto pathInside = [&open] {
    if (open.empty()) return std::string();
    const Open& parent = open.back();
    return parent.object ? parent.path + parent.last + "." : parent.path;
  };
  const auto noteKeys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& key) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start || event == Event::array_start) {
      Open inner;
      inner.object = event == Event::object_start;
      inner.path = pathInside();
      open.push_back(std::move(inner));
    } else if ((event == Event::object_end || event == Event::array_end) && !open.empty()) {
      open.pop_back();
    } else if (event == Event::key && !open.empty()) {
      Open& object = open.back();
      object.last = key.get<std::string>();
      if (depth <= keyDepth && !parsed.repeatedKey && !object.keys.insert(object.last).second) {
        parsed.repeatedKey = object.path + object.last;
      }
    }
    return true;
  };
  parsed.value = nlohmann::json::parse(text, noteKeys, allowExceptions);
  return parsed;
}

}  // namespace platform
