#pragma once

#include <string>
#include <vector>

#include "content/game_file.h"
#include "content/question_bank.h"
#include "platform/display/font_metrics.h"

namespace content {

// One bank text that does not fit its place on screen: the bank's key and what is wrong, as
// the end of a one-line message.
struct Misfit {
  std::string key;
  std::string problem;
};

// Every text laid out with its face and size in its box on the tightest and the tallest
// content area (text_room.h): a question in at most kQuestionMaxLines lines, no word wider
// than its wrap width; an answer on one line within its button less the margins; a hint on
// one line within the screen's margins; every visible character drawn by the face. In the
// bank's key order, at most one misfit per text.
std::vector<Misfit> bankMisfits(const QuestionBank& bank, const GameFile& game,
                                const platform::FontMetrics& metrics);
// The same for question n's texts alone (its question, answers and hint), so that the check
// can be run a question at a time.
std::vector<Misfit> questionMisfits(const QuestionBank& bank, const GameFile& game,
                                    const platform::FontMetrics& metrics, int n);

// Characters drawn as nothing by design, which no face need have: spaces and format
// characters such as joiners, direction marks and variation selectors.
bool needsNoGlyph(char32_t c);

}  // namespace content
