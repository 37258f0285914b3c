#pragma once

#include <string>

namespace platform {

struct PixelSize {
  int width = 0;
  int height = 0;
};

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  virtual void hideStatusBar() = 0;
  // Android's sticky immersive mode; a no-op elsewhere.
  virtual void setImmersiveSticky() = 0;
  virtual PixelSize pixelSize() const = 0;
  virtual std::string platformName() const = 0;
  virtual std::string platformVersion() const = 0;
  // Hands the URL to the system as one argument; no shell sees it.
  virtual void openUrl(const std::string& url) = 0;
  // One line on the console (standard output on the desktop).
  virtual void print(const std::string& line) = 0;
};

}  // namespace platform
