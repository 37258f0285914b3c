#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/services/box_store.h"

namespace app {

// One stored counter: a whole number in memory, kept on the device in a box of its own under a
// key of the box's name. store() sets the value, the box and the device in one step, so the
// three cannot drift apart; setInMemory() is the title's reset of the stock for a new game,
// which the box follows only at the next store().
class StoredCounter {
 public:
  explicit StoredCounter(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // Empty only between a read that found nothing and its default.
  const std::optional<int>& value() const { return value_; }

  // Start-up: the box read from `store`, and the value it held (or none).
  void bind(platform::BoxStore& store, std::shared_ptr<platform::Box> box,
            std::optional<int> value);
  // Stores the value in the box and saves it at once; a failed save is not reported.
  void store(int value);
  void setInMemory(int value) { value_ = value; }

  // Null until start-up has bound the counter.
  const std::shared_ptr<platform::Box>& box() const { return box_; }

 private:
  std::string name_;
  std::optional<int> value_;
  platform::BoxStore* store_ = nullptr;
  std::shared_ptr<platform::Box> box_;
};

}  // namespace app
