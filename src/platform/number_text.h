#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Decimal text for a double: the shortest form that reads back the same ("70", "42.5").
std::string shortestNumber(double value);

// The whole of `text` as a decimal number ("12", "-3.5", "1e3"); nothing for anything else,
// including a leading '+', spaces, hexadecimal, infinities and NaN.
std::optional<double> parseNumber(std::string_view text);

}  // namespace platform
