/*
 * Keeps each box's values as JSON under its name and builds a new box from them at every load.
 * Saves and preloads write the same map, but only saves raise the counts, which live in a second
 * map.
 */
#include "support/memory_box_store.h"

namespace test_support {

std::shared_ptr<platform::Box> MemoryBoxStore::load(const std::string& name) {
  const auto it = saved_.find(name);
  if (it == saved_.end()) return std::make_shared<platform::Box>(name);
  return std::make_shared<platform::Box>(name, it->second);
}

bool MemoryBoxStore::save(const platform::Box& box) {
  saved_[box.name()] = box.values();
  ++saveCounts_[box.name()];
  return saveSucceeds;
}

void MemoryBoxStore::keepAside(const std::string& name, const std::string&) {
  // Goes through saved, so a name with nothing under it is noted with a null value; the stored
  // values stay where they are.
  keptAside.emplace_back(name, saved(name));
}

void MemoryBoxStore::preload(const std::string& name, nlohmann::json values) {
  saved_[name] = std::move(values);
}

nlohmann::json MemoryBoxStore::saved(const std::string& name) const {
  const auto it = saved_.find(name);
  return it == saved_.end() ? nlohmann::json() : it->second;
}

int MemoryBoxStore::saveCount(const std::string& name) const {
  const auto it = saveCounts_.find(name);
  return it == saveCounts_.end() ? 0 : it->second;
}

int MemoryBoxStore::totalSaves() const {
  int total = 0;
  for (const auto& [name, count] : saveCounts_) total += count;
  return total;
}

}  // namespace test_support
