/*
 * Checks how platform::layOutText splits a text into lines and measures the result, using metrics
 * with one fixed width per character so expected widths can be worked out by hand. A table of
 * cases compares the lines exactly, and one test checks the overall size. A last test sweeps over
 * many widths and checks properties of the result instead of exact lines.
 */
#include "platform/display/text_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixed_font_metrics.h"

namespace {

using Lines = std::vector<std::string>;

// At size 10 every character is 5 units wide, so a width of 50 holds 10 characters.
constexpr double kSize = 10;

// A wrapWidth of 0 turns wrapping off, so such a case expects breaks only where the text itself
// has them.
struct LayoutCase {
  std::string label;
  std::string text;
  double wrapWidth;
  Lines lines;

  // Test names show the case, not its bytes.
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.label; }
};

class TextLayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  test_support::FixedFontMetrics metrics;
};

TEST_P(TextLayoutTest, BreaksIntoLines) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(platform::layOutText(metrics, "Body", kSize, c.text, c.wrapWidth).lines, c.lines);
}

// The wrapped cases sit on the edge of the width. "abcde fghi" is 10 characters, 50 units, and
// stays whole, while "abcde fghij" needs 55 and breaks. "caf\xC3\xA9 bar" is 9 bytes but 8
// characters, so it fits in 40 only if characters are counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutTest,
    ::testing::Values(
        LayoutCase{"oneLine", "Hello there", 0, {"Hello there"}},
        LayoutCase{
            "noWrapKeepsLongLines", "a very long line indeed", 0, {"a very long line indeed"}},
        LayoutCase{"explicitBreaks", "one\ntwo\nthree", 0, {"one", "two", "three"}},
        LayoutCase{"emptyLineKept", "a\n\nb", 0, {"a", "", "b"}}, LayoutCase{"empty", "", 50, {""}},
        LayoutCase{"windowsBreak", "a\r\nb", 0, {"a", "b"}},
        LayoutCase{"wraps", "the quick brown fox", 50, {"the quick", "brown fox"}},
        LayoutCase{"exactFitStays", "abcde fghi", 50, {"abcde fghi"}},
        LayoutCase{"oneOverBreaks", "abcde fghij", 50, {"abcde", "fghij"}},
        LayoutCase{"longWordWhole", "a extraordinarily b", 50, {"a", "extraordinarily", "b"}},
        LayoutCase{"longFirstWord", "extraordinarily", 20, {"extraordinarily"}},
        LayoutCase{"wrapAndBreaks",
                   "Well done\nthe quick brown fox",
                   50,
                   {"Well done", "the quick", "brown fox"}},
        LayoutCase{"leadingSpacesKept", "Score\n  12 of 50", 0, {"Score", "  12 of 50"}},
        LayoutCase{"leadingSpacesKeptWrapped",
                   "Line\n  two words here",
                   50,
                   {"Line", "  two", "words here"}},
        LayoutCase{"innerSpacingKept", "a  b", 100, {"a  b"}},
        LayoutCase{"spacesAtBreakDropped", "abcd    efgh", 50, {"abcd", "efgh"}},
        LayoutCase{"utf8CountsCharacters", "caf\xC3\xA9 bar", 40, {"caf\xC3\xA9 bar"}}),
    [](const auto& info) { return info.param.label; });

// The widest line, "abcd", gives 4 * 5 = 20, though it is not the last one. Three lines give 36,
// so each adds 12 at this size.
TEST(TextLayoutSize, IsWidestLineByAllLines) {
  const test_support::FixedFontMetrics metrics;
  const auto layout = platform::layOutText(metrics, "Body", kSize, "ab\nabcd\nabc", 0);
  EXPECT_DOUBLE_EQ(layout.size.width, 20);
  EXPECT_DOUBLE_EQ(layout.size.height, 36);
}

// Whatever the width, no line is wider than it unless it holds a single word, and the words
// come out in their order.
TEST(TextLayoutWrap, NoLineOverflowsUnlessItIsOneWord) {
  const test_support::FixedFontMetrics metrics;
  const std::string text = "Which city did Tavin name her second album after, and why";
  const auto words = [](const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  };
  // The range runs from one character per line to more than the whole text needs: 57 characters
  // take 285 units.
  for (double width = 5; width <= 300; width += 5) {
    const auto layout = platform::layOutText(metrics, "Body", kSize, text, width);
    std::string joined;
    for (const auto& line : layout.lines) {
      const double w = metrics.lineWidth("Body", kSize, line);
      EXPECT_TRUE(w <= width || line.find(' ') == std::string::npos)
          << "width " << width << ": \"" << line << "\"";
      // The added space keeps the last word of one line from fusing with the first word of the
      // next.
      joined += line + " ";
    }
    EXPECT_EQ(words(joined), words(text)) << "width " << width;
    size_t longestWord = 0;
    for (const auto& w : words(text)) longestWord = std::max(longestWord, w.size());
    EXPECT_LE(layout.size.width, std::max(width, 5.0 * longestWord)) << "width " << width;
  }
}

}  // namespace
