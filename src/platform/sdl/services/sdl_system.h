#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/services/system_services.h"

namespace platform::sdl {

// Whether openUrl reaches the system. A scripted run leaves it to the trace, so that a test
// tapping a store link never starts a browser on the machine running it.
enum class UrlOpening { system, traceOnly };

// The operating system as SDL sees it, with the platform name and version overridable from
// the command line so that a desktop run can pose as a phone.
class SdlSystem : public SystemServices {
 public:
  SdlSystem(PixelSize pixelSize, std::optional<std::string> platformName,
            std::optional<std::string> platformVersion, std::ostream& console,
            UrlOpening urls = UrlOpening::system);

  void hideStatusBar() override;
  void setImmersiveSticky() override;
  PixelSize pixelSize() const override { return pixelSize_; }
  std::string platformName() const override;
  std::string platformVersion() const override;
  void openUrl(const std::string& url) override;
  void print(const std::string& line) override;
  // Whether a line printed could not be written whole (standard output closed, a full disk):
  // the counters on the console would be lost, so the run must not end as a success.
  bool consoleLost() const { return consoleLost_; }

 private:
  PixelSize pixelSize_;
  std::optional<std::string> platformName_;
  std::optional<std::string> platformVersion_;
  std::ostream& console_;
  UrlOpening urls_;
  bool consoleLost_ = false;
};

}  // namespace platform::sdl
