#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/services/trace.h"
#include "platform/time/clock.h"

namespace test_support {

// A virtual clock and a trace written to memory, for fixtures that assert on trace lines.
struct TraceCapture {
  std::vector<std::string> traceLines() const {
    std::vector<std::string> lines;
    std::istringstream in(traceOut.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  platform::Clock clock;
  std::ostringstream traceOut;
  platform::Trace trace{clock, &traceOut};
};

}  // namespace test_support
