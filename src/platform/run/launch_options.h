#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/system_services.h"

namespace platform {

struct LaunchOptions {
  std::optional<std::string> script;           // --script FILE: scripted run on the virtual clock
  bool window = false;                         // --window: show the window in a scripted run
  std::optional<std::string> trace;            // --trace FILE, "-" for standard error
  std::optional<std::string> dataDir;          // --data-dir DIR: where the boxes live
  PixelSize size{450, 800};                    // --size WxH: the emulated screen
  std::optional<std::string> platformName;     // --platform-name
  std::optional<std::string> platformVersion;  // --platform-version
  bool demoAds = false;                        // --demo-ads
  std::optional<std::uint64_t> seed;           // --seed N
  std::optional<std::string> settings;         // --settings FILE
  std::optional<std::string> assets;           // --assets DIR
  bool exitAfterFirstFrame = false;            // --exit-after-first-frame: for timing launches
  bool check = false;                          // --check: check the game folder, do not play
  std::optional<std::string> sheet;            // --sheet FILE.png: with --check, a contact sheet
};

struct ParsedOptions {
  LaunchOptions options;
  std::string error;  // empty when the command line was good
};

ParsedOptions parseLaunchOptions(const std::vector<std::string>& args);
// The options' summary, for the program called `command`.
std::string launchUsage(const std::string& command);

}  // namespace platform
