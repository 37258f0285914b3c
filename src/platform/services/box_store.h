#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

// A named set of key-value pairs kept on the device.
class Box {
 public:
  explicit Box(std::string name, nlohmann::json values = nlohmann::json::object());

  const std::string& name() const { return name_; }
  std::optional<nlohmann::json> get(const std::string& key) const;
  // Changes the box in memory only; save it through its store.
  void set(const std::string& key, nlohmann::json value);
  const nlohmann::json& values() const { return values_; }

  // The store found the box but could not read it (a read error, no read rights), which is not
  // damage: what it holds is unknown, so no default is saved over it.
  bool unread() const { return unread_; }
  void markUnread() { unread_ = true; }

 private:
  std::string name_;
  nlohmann::json values_;
  bool unread_ = false;
};

class BoxStore {
 public:
  virtual ~BoxStore() = default;
  // A box never saved comes back empty, as does one that cannot be read (marked unread).
  virtual std::shared_ptr<Box> load(const std::string& name) = 0;
  // Whether the box reached the device.
  virtual bool save(const Box& box) = 0;
  // The box as stored holds something the game cannot use (why says what): keep a copy of it
  // for a human before the game writes over it. A store with nothing to keep may ignore it.
  virtual void keepAside(const std::string& name, const std::string& why) {
    (void)name;
    (void)why;
  }
};

}  // namespace platform
