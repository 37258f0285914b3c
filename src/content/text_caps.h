#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace content {

// What one bank text may hold, in code points. On the narrowest screen four lines of a question
// hold about 90 characters, an answer's button about 33 and the hint's line about 50; the real
// bank's longest are 58, 29 and 31, its longest word 15 letters, and it has no combining mark.
// Past these a text costs the text shaper and the rasteriser time and memory out of all
// proportion (thousands of accents piled on one letter crash the shaper), so it is refused at
// load.
inline constexpr std::size_t kMaxQuestionLength = 160;
inline constexpr std::size_t kMaxAnswerLength = 60;
inline constexpr std::size_t kMaxHintLength = 100;
// A word longer than the widest line (the hint's) could never be shown whole.
inline constexpr std::size_t kMaxWordLength = 40;
// Enough for any language's stacked diacritics (Vietnamese stacks two).
inline constexpr std::size_t kMaxMarksInARow = 4;

// Decodes the code point at text[i] and moves i past it; a byte that does not start a whole
// UTF-8 sequence is taken as a character of its own.
char32_t nextCodePoint(std::string_view text, std::size_t& i);

// The first cap the text breaks, as the end of a one-line message; none when it keeps them all.
// Bytes that are not UTF-8 count as one character each. A text never wrapped (a title) holds
// words of any length.
std::optional<std::string> capBroken(std::string_view text, std::size_t maxLength,
                                     std::size_t maxWordLength = kMaxWordLength);

}  // namespace content
