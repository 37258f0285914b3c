/*
 * Holds named values as a JSON object; anything else passed in becomes an empty object, so lookups
 * by key work.
 */
#include "platform/services/box_store.h"

namespace platform {

Box::Box(std::string name, nlohmann::json values)
    : name_(std::move(name)), values_(std::move(values)) {
  if (!values_.is_object()) values_ = nlohmann::json::object();
}

std::optional<nlohmann::json> Box::get(const std::string& key) const {
  const auto it = values_.find(key);
  // A stored null is returned as JSON null, not nullopt.
  if (it == values_.end()) return std::nullopt;
  return *it;
}

void Box::set(const std::string& key, nlohmann::json value) {
  values_[key] = std::move(value);
}

}  // namespace platform
