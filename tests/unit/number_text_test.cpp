/*
 * Checks turning a double into its shortest text and strict parsing the other way. The two do not
 * cover the same values: infinities and NaN can be written, but the parser refuses "inf" and
 * "nan".
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberText, ShortestFormReadsBackTheSame) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {70, "70"},
      {42.5, "42.5"},
      {0.1, "0.1"},
      {-3.25, "-3.25"},
      {0, "0"},
      {1.0 / 3, "0.3333333333333333"},
      // Spelt as std::to_chars spells them, where a scientific form has no exponent to read.
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::shortestNumber(c.value), c.text) << c.text;
  // The equality is exact: the text must hold enough digits to give back the same double, 17 of
  // them for 0.1 + 0.2.
  for (const double v : {0.1 + 0.2, 1e300, 5e-324, 123456789.125}) {
    EXPECT_EQ(std::strtod(platform::shortestNumber(v).c_str(), nullptr), v) << v;
  }
}

TEST(NumberText, ParsesWholeDecimalNumbersOnly) {
  // "1e999" is well formed but too large for a double, and gives nothing rather than infinity.
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12", 12.0},         {"-3.5", -3.5},          {"1e3", 1000.0},         {".5", 0.5},
      {"", std::nullopt},   {"+1", std::nullopt},    {" 1", std::nullopt},    {"1 ", std::nullopt},
      {"1e", std::nullopt}, {"0x10", std::nullopt},  {"inf", std::nullopt},   {"nan", std::nullopt},
      {"-", std::nullopt},  {"1e999", std::nullopt}, {"12abc", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::parseNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
