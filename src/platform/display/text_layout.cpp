#include "platform/display/text_layout.h"

#include <algorithm>

namespace platform {

namespace {

struct Word {
  std::string_view separator;  // the spaces before it in the source
  std::string_view text;
};

std::vector<Word> splitWords(std::string_view paragraph) {
  std::vector<Word> words;
  size_t pos = 0;
  while (pos < paragraph.size()) {
    const size_t start = paragraph.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;  // trailing spaces end no word
    const size_t end = std::min(paragraph.find(' ', start), paragraph.size());
    words.push_back({paragraph.substr(pos, start - pos), paragraph.substr(start, end - start)});
    pos = end;
  }
  return words;
}

// Greedy: a word goes on the current line while the line stays within the width. The first
// word keeps the paragraph's leading spaces; the spaces at a break are dropped.
void wrapParagraph(const FontMetrics& metrics, std::string_view font, double size,
                   std::string_view paragraph, double wrapWidth, std::vector<std::string>& out) {
  const std::vector<Word> words = splitWords(paragraph);
  if (words.empty()) {
    out.emplace_back(paragraph);
    return;
  }
  std::string line;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string candidate = line;
    candidate.append(words[i].separator).append(words[i].text);
    if (i == 0 || metrics.lineWidth(font, size, candidate) <= wrapWidth) {
      line = std::move(candidate);
    } else {
      out.push_back(std::move(line));
      line = std::string(words[i].text);
    }
  }
  out.push_back(std::move(line));
}

}  // namespace

TextLayout layOutText(const FontMetrics& metrics, std::string_view font, double size,
                      std::string_view text, double wrapWidth) {
  TextLayout layout;
  size_t pos = 0;
  while (true) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view paragraph = text.substr(pos, end - pos);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (wrapWidth > 0) {
      wrapParagraph(metrics, font, size, paragraph, wrapWidth, layout.lines);
    } else {
      layout.lines.emplace_back(paragraph);
    }
    if (end == text.size()) break;
    pos = end + 1;
  }
  for (const auto& line : layout.lines) {
    layout.size.width = std::max(layout.size.width, metrics.lineWidth(font, size, line));
  }
  layout.size.height = static_cast<double>(layout.lines.size()) * metrics.lineHeight(font, size);
  return layout;
}

}  // namespace platform
