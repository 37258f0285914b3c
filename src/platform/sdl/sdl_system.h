#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/services/system_services.h"

namespace platform::sdl {

// The operating system as SDL sees it, with the platform name and version overridable from
// the command line so that a desktop run can pose as a phone.
class SdlSystem : public SystemServices {
 public:
  SdlSystem(PixelSize pixelSize, std::optional<std::string> platformName,
            std::optional<std::string> platformVersion, std::ostream& console);

  void hideStatusBar() override;
  void setImmersiveSticky() override;
  PixelSize pixelSize() const override { return pixelSize_; }
  std::string platformName() const override;
  std::string platformVersion() const override;
  void openUrl(const std::string& url) override;
  void print(const std::string& line) override;

 private:
  PixelSize pixelSize_;
  std::optional<std::string> platformName_;
  std::optional<std::string> platformVersion_;
  std::ostream& console_;
};

}  // namespace platform::sdl
