#pragma once

#include <string>
#include <vector>

#include "platform/services/system_services.h"

namespace test_support {

// SystemServices with no device behind it: remembers what was asked of it and answers with
// whatever the test set.
class RecordingSystem : public platform::SystemServices {
 public:
  void hideStatusBar() override { ++statusBarHides; }
  void setImmersiveSticky() override { ++immersiveCalls; }
  platform::PixelSize pixelSize() const override { return size; }
  std::string platformName() const override { return name; }
  std::string platformVersion() const override { return version; }
  void openUrl(const std::string& url) override { urls.push_back(url); }
  void print(const std::string& line) override { lines.push_back(line); }

  platform::PixelSize size{450, 800};
  std::string name = "Linux";
  std::string version;

  int statusBarHides = 0;
  int immersiveCalls = 0;
  std::vector<std::string> urls;
  std::vector<std::string> lines;  // console output, one entry per line
};

}  // namespace test_support
