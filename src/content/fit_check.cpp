/*
 * Finds the bank texts that do not fit where they are drawn. A question is laid out in wrapped
 * lines, while answers and hints are measured as single lines. Each text is tested for size first
 * and for missing glyphs only if the size is right, so it yields at most one misfit. bankMisfits
 * gathers the results in question order.
 */
#include "content/fit_check.h"

#include <algorithm>
#include <iomanip>
#include <optional>
#include <sstream>
#include <utility>

#include "content/text_caps.h"
#include "content/text_room.h"
#include "platform/display/text_layout.h"

namespace content {
namespace {

// Rounds for the message only; the checks compare the unrounded widths.
std::string units(double value) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(0) << value;
  return out.str();
}

// Pads to at least four digits: 0x41 becomes "U+0041" and 0x1F600 stays "U+1F600". The cast makes
// the stream write a number.
std::string codePointName(char32_t c) {
  std::ostringstream out;
  out << "U+" << std::uppercase << std::hex << std::setw(4) << std::setfill('0')
      << static_cast<unsigned long>(c);
  return out.str();
}

std::optional<std::string> missingGlyph(const platform::FontMetrics& metrics,
                                        const std::string& text) {
  // nextCodePoint moves i on, so the loop has no step of its own. The search ends at the first
  // missing glyph.
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = nextCodePoint(text, i);
    if (!needsNoGlyph(c) && !metrics.hasGlyph(kBankFont, c)) {
      return "the face \"" + std::string(kBankFont) + "\" has no glyph for " + codePointName(c);
    }
  }
  return std::nullopt;
}

// Both areas are 800 wide today, so one width serves; taking the narrower keeps that true.
double tightestTextWidth() {
  return std::min(textWidthFor(kTightestArea.width), textWidthFor(kTallestArea.width));
}

std::optional<std::string> questionMisfit(const platform::FontMetrics& metrics,
                                          const std::string& text) {
  const double wrap = tightestTextWidth();
  const auto layout = platform::layOutText(metrics, kBankFont, kQuestionTextSize, text, wrap);
  // Comes before the line count, so a text that fails both tests is reported for its width.
  if (layout.size.width > wrap) {
    return "a word " + units(layout.size.width) + " units wide at size " +
           units(kQuestionTextSize) + ", wider than its " + units(wrap) + "-unit lines";
  }
  if (layout.lines.size() > kQuestionMaxLines) {
    return std::to_string(layout.lines.size()) + " lines at size " + units(kQuestionTextSize) +
           " within " + units(wrap) + " units, more than " + std::to_string(kQuestionMaxLines);
  }
  return std::nullopt;
}

std::optional<std::string> lineMisfit(const platform::FontMetrics& metrics, const std::string& text,
                                      double size, double room, const std::string& box) {
  const double width = metrics.lineWidth(kBankFont, size, text);
  // A text exactly as wide as its room fits.
  if (width <= room) return std::nullopt;
  return units(width) + " units wide at size " + units(size) + ", more than the " + units(room) +
         " of " + box;
}

}  // namespace

// Besides the space these are invisible in Unicode: the soft hyphen, zero-width characters,
// direction controls, invisible operators, variation selectors and the byte order mark. A face
// without glyphs for them is not at fault.
bool needsNoGlyph(char32_t c) {
  return c == U' ' || c == 0x00AD || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         (c >= 0xE0100 && c <= 0xE01EF);
}

std::vector<Misfit> questionMisfits(const QuestionBank& bank, const GameFile& game,
                                    const platform::FontMetrics& metrics, int n) {
  std::vector<Misfit> misfits;
  const auto note = [&](const std::string& key, std::optional<std::string> problem,
                        const std::string& text) {
    if (!problem) problem = missingGlyph(metrics, text);
    if (problem) misfits.push_back({key, *problem});
  };
  // The margin is taken off both sides of the button.
  const double answerRoom = kAnswerButtonWidth - 2 * kAnswerMargin;
  const double hintRoom = tightestTextWidth();
  note(questionKey(n), questionMisfit(metrics, bank.question(n)), bank.question(n));
  for (int k = 1; k <= kAnswersPerQuestion; ++k) {
    const std::string& text = bank.answer(n, k);
    // Answers count from 1 but the sizes are indexed from 0, hence k - 1.
    const double size = game.question(n).answerFontSizes[k - 1];
    note(answerKey(n, k), lineMisfit(metrics, text, size, answerRoom, "its button"), text);
  }
  // The hint is not wrapped, so its full length must fit the narrower text width.
  note(hintKey(n), lineMisfit(metrics, bank.hint(n), kHintTextSize, hintRoom, "the screen"),
       bank.hint(n));
  return misfits;
}

std::vector<Misfit> bankMisfits(const QuestionBank& bank, const GameFile& game,
                                const platform::FontMetrics& metrics) {
  std::vector<Misfit> misfits;
  for (int n = 1; n <= kQuestionCount; ++n) {
    for (auto& misfit : questionMisfits(bank, game, metrics, n))
      misfits.push_back(std::move(misfit));
  }
  return misfits;
}

}  // namespace content
