#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace content {

// What one bank text may hold, in code points. The longest text of the real bank is 58, its
// longest word 15 and it has no combining mark; four lines of a question hold about 90, and a
// word of 40 letters no longer fits a line at the questions' size. Past these a text
// costs the text shaper and the rasteriser time and memory out of all proportion (a pile of
// thousands of accents on one letter crashes the shaper), so they are refused at load.
inline constexpr std::size_t kMaxTextLength = 200;
inline constexpr std::size_t kMaxWordLength = 40;
// Enough for any language's stacked diacritics (Vietnamese stacks two).
inline constexpr std::size_t kMaxMarksInARow = 4;

// The first cap the text breaks, as the end of a one-line message; none when it keeps them all.
// Bytes that are not UTF-8 count as one character each.
std::optional<std::string> capBroken(std::string_view text);

}  // namespace content
