/*
 * Ties a counter to its box and writes changes through to the device.
 */
#include "app/stored_counter.h"

#include <stdexcept>

namespace app {

void StoredCounter::bind(platform::BoxStore& store, std::shared_ptr<platform::Box> box,
                         std::optional<int> value) {
  // Only the address is kept, so the store must outlive later store() calls.
  store_ = &store;
  box_ = std::move(box);
  value_ = value;
}

void StoredCounter::store(int value) {
  if (!store_ || !box_) throw std::logic_error("counter " + name_ + " is stored before start-up");
  value_ = value;
  box_->set(name_, value);
  store_->save(*box_);
}

}  // namespace app
