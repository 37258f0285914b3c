/*
 * Measures texts in code points against the caps. capBroken makes one pass, using nextCodePoint to
 * step through the bytes, and stops at the first cap exceeded.
 */
#include "content/text_caps.h"

#include "content/combining_marks.h"

namespace content {

// The caller must keep i below text.size(); i moves by at least one, so a loop over it ends.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = lead < 0x80         ? 1
                       : lead >> 5 == 0x6  ? 2
                       : lead >> 4 == 0xE  ? 3
                       : lead >> 3 == 0x1E ? 4
                                           : 0;
  if (length == 0 || i + length > text.size()) {
    ++i;
    return lead;
  }
  // The mask drops the length bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) |
  // 0x29 gives 0xE9.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (byte(i + k) >> 6 != 0x2) {
      ++i;
      return lead;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return c;
}

std::optional<std::string> capBroken(std::string_view text, std::size_t maxLength,
                                     std::size_t maxWordLength) {
  std::size_t length = 0;
  std::size_t word = 0;
  std::size_t marks = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = nextCodePoint(text, i);
    if (++length > maxLength) {
      return "longer than " + std::to_string(maxLength) + " characters";
    }
    // Only the plain space ends a word; a tab or a no-break space counts towards it.
    word = c == U' ' ? 0 : word + 1;
    if (word > maxWordLength) {
      return "a word longer than " + std::to_string(maxWordLength) + " characters";
    }
    marks = isCombiningMark(c) ? marks + 1 : 0;
    if (marks > kMaxMarksInARow) {
      return "more than " + std::to_string(kMaxMarksInARow) + " combining marks in a row";
    }
  }
  return std::nullopt;
}

}  // namespace content
