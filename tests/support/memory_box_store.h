#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/box_store.h"

namespace test_support {

// A BoxStore in memory. A load hands out a copy of what was last saved under that name (or an
// empty box), so a change not saved is not seen by the next load, as on a device.
class MemoryBoxStore : public platform::BoxStore {
 public:
  std::shared_ptr<platform::Box> load(const std::string& name) override;
  bool save(const platform::Box& box) override;
  void keepAside(const std::string& name, const std::string& why) override;

  // Puts values in place as if saved by an earlier run; not counted as a save.
  void preload(const std::string& name, nlohmann::json values);
  // The values last saved or preloaded under the name; null when there are none.
  nlohmann::json saved(const std::string& name) const;
  int saveCount(const std::string& name) const;
  int totalSaves() const;
  // Forgets how many saves there were, keeping what they saved.
  void resetCounts() { saveCounts_.clear(); }

  // Each keepAside call: the box's name and what was saved under it at that moment.
  std::vector<std::pair<std::string, nlohmann::json>> keptAside;
  bool saveSucceeds = true;  // what save reports; the values are recorded either way

 private:
  std::map<std::string, nlohmann::json> saved_;
  std::map<std::string, int> saveCounts_;
};

}  // namespace test_support
