// The command line (the page builds one from its address too): the arguments are the input's
// NUL-separated pieces. Every command line parses or is refused, and one that parses holds
// only options that go together, with a size in range.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/run/launch_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (!arg.empty()) args.push_back(arg);
  const platform::ParsedOptions parsed = platform::parseLaunchOptions(args);
  if (!parsed.error.empty()) return 0;
  const platform::LaunchOptions& o = parsed.options;
  const bool sized =
      o.size.width >= 1 && o.size.width <= 16384 && o.size.height >= 1 && o.size.height <= 16384;
  const bool fits = (!o.sheet || (o.check && o.sheet->ends_with(".png"))) &&
                    (!o.check || (!o.script && !o.exitAfterFirstFrame)) &&
                    (!o.exitAfterFirstFrame || !o.script);
  if (!sized || !fits) __builtin_trap();
  return 0;
}
