#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using AdListener = std::function<void(const std::string& event)>;

struct AdInit {
  std::vector<std::pair<std::string, std::string>> params;  // credentials: never traced
  AdListener listener;
};

// One advert network. Calls return at once; results arrive (if ever) through the listener.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual const std::string& name() const = 0;
  virtual void init(const AdInit& init) = 0;
  virtual void load(const std::string& kind, const std::string& placement = {}) = 0;
  virtual void show() = 0;
};

}  // namespace platform
