/*
 * Turns the command line into a LaunchOptions or one error message, and words the usage summary.
 * Plain flags are matched in the parse loop itself; options with a value go through a table of
 * setters that check the text and store it. A bad argument ends the parse at once. The rules on
 * which options go together are checked after the loop, so the order of the arguments does not
 * matter to them.
 */
#include "platform/run/launch_options.h"

#include <charconv>
#include <functional>
#include <map>

namespace platform {
namespace {

// The whole text must be digits: "", "-1", "12x" and numbers past 64 bits fail. "12x" still leaves
// 12 in `out`, so callers parse into a local first.
bool parseWhole(const std::string& text, std::uint64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first 'x': "450x800" gives 450 and 800, while "450x800x2" fails because "800x2" is
// no whole number. `out` is untouched on failure.
bool parseSize(const std::string& text, PixelSize& out) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  std::uint64_t w = 0, h = 0;
  if (!parseWhole(text.substr(0, x), w) || !parseWhole(text.substr(x + 1), h)) return false;
  // Tested while still 64 bits wide, so the casts to int below cannot lose anything.
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

using ValueSetter = std::function<bool(LaunchOptions&, const std::string&)>;

// A setter returns false to refuse its value; those written `= v, true` accept any text.
const std::map<std::string, ValueSetter>& valueOptions() {
  static const std::map<std::string, ValueSetter> options = {
      {"--script", [](LaunchOptions& o, const std::string& v) { return o.script = v, true; }},
      {"--trace", [](LaunchOptions& o, const std::string& v) { return o.trace = v, true; }},
      {"--data-dir", [](LaunchOptions& o, const std::string& v) { return o.dataDir = v, true; }},
      {"--size", [](LaunchOptions& o, const std::string& v) { return parseSize(v, o.size); }},
      {"--platform-name",
       [](LaunchOptions& o, const std::string& v) { return o.platformName = v, true; }},
      {"--platform-version",
       [](LaunchOptions& o, const std::string& v) { return o.platformVersion = v, true; }},
      {"--seed",
       [](LaunchOptions& o, const std::string& v) {
         std::uint64_t seed = 0;
         if (!parseWhole(v, seed)) return false;
         o.seed = seed;
         return true;
       }},
      {"--settings", [](LaunchOptions& o, const std::string& v) { return o.settings = v, true; }},
      {"--assets", [](LaunchOptions& o, const std::string& v) { return o.assets = v, true; }},
      {"--sheet",
       [](LaunchOptions& o, const std::string& v) {
         if (!v.ends_with(".png")) return false;
         o.sheet = v;
         return true;
       }},
  };
  return options;
}

}  // namespace

ParsedOptions parseLaunchOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--window") {
      parsed.options.window = true;
    } else if (arg == "--demo-ads") {
      parsed.options.demoAds = true;
    } else if (arg == "--exit-after-first-frame") {
      parsed.options.exitAfterFirstFrame = true;
    } else if (arg == "--check") {
      parsed.options.check = true;
    } else if (auto it = valueOptions().find(arg); it != valueOptions().end()) {
      if (i + 1 >= args.size()) {
        parsed.error = arg + " needs a value";
        return parsed;
      }
      // The next argument is taken as the value whatever it looks like: "--trace --window" traces
      // to a file called "--window".
      if (!it->second(parsed.options, args[++i])) {
        parsed.error = "bad value for " + arg + ": " + args[i];
        return parsed;
      }
    } else {
      parsed.error = "unknown option: " + arg;
      return parsed;
    }
  }
  // A scripted run has its own end; the first frame is the window run's.
  if (parsed.options.exitAfterFirstFrame && parsed.options.script) {
    parsed.error = "--exit-after-first-frame is for a window run, not with --script";
  }
  // When several of these rules are broken, the message of the last one tested stands.
  if (parsed.options.sheet && !parsed.options.check) parsed.error = "--sheet goes with --check";
  if (parsed.options.check && (parsed.options.script || parsed.options.exitAfterFirstFrame)) {
    parsed.error = "--check plays nothing: not with --script or --exit-after-first-frame";
  }
  return parsed;
}

std::string launchUsage(const std::string& command) {
  const std::string head = "usage: " + command + " ";
  // Lines the continuation up under the first option: for a command "game" the head is 12
  // characters, so 12 spaces.
  const std::string indent(head.size(), ' ');
  return head + "[--script FILE [--window]] [--trace FILE|-] [--data-dir DIR]\n" + indent +
         "[--size WxH] [--platform-name NAME] [--platform-version TEXT]\n" + indent +
         "[--demo-ads] [--seed N] [--settings FILE] [--assets DIR]\n" + indent +
         "[--exit-after-first-frame]\n" + head + "--check [--assets DIR] [--sheet FILE.png]\n";
}

}  // namespace platform
