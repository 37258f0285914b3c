#pragma once

#include <span>
#include <string>
#include <string_view>

namespace scenes {

// A praise phrase and the size it is drawn at, so that every phrase fits on one line.
struct Praise {
  std::string_view text;
  int size;
};

inline constexpr int kPraiseRows = 43;
inline constexpr int kConsolationRows = 7;

// Rows are numbered from 1, as drawn from the random source.
std::span<const Praise> praiseTable();
std::span<const std::string_view> consolationTable();

// Row `row` of the praise table; std::out_of_range outside 1..43.
const Praise& praiseRow(int row);
// Rows 1 to 6 pick their own phrase; any other draw gets the last one.
std::string_view consolationRow(int draw);

// "N /50 Correct": the count, one space, the slash and the word.
std::string scoreLine(int numberCorrect);

}  // namespace scenes
