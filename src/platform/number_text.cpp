#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

// Written with printf and strtod rather than <charconv>: not every standard library the game
// builds with converts doubles there.

std::string shortestNumber(double value) {
  // The fewest significant digits that read back the same, then the shorter of the fixed and
  // the scientific spelling of them (fixed on a tie), as std::to_chars chooses.
  if (!std::isfinite(value))
    return std::signbit(value) ? (std::isnan(value) ? "-nan" : "-inf")
                               : (std::isnan(value) ? "nan" : "inf");
  std::array<char, 40> scientific{};
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(scientific.data(), scientific.size(), "%.*e", digits - 1, value);
    if (std::strtod(scientific.data(), nullptr) == value) break;
  }
  std::snprintf(scientific.data(), scientific.size(), "%.*e", digits - 1, value);
  const int exponent = std::atoi(std::strchr(scientific.data(), 'e') + 1);
  std::array<char, 400> fixed{};
  std::snprintf(fixed.data(), fixed.size(), "%.*f", std::max(0, digits - 1 - exponent), value);
  const std::string a(fixed.data()), b(scientific.data());
  return a.size() <= b.size() ? a : b;
}

std::optional<double> parseNumber(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  for (const char c : text) {
    const bool allowed =
        (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    if (!allowed) return std::nullopt;
  }
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
  return value;
}

}  // namespace platform
