/*
 * Keeps the texts shown after an answer in two fixed tables and hands them out by row, counted
 * from 1. A praise row outside the table is refused, while an odd consolation draw falls back to
 * the last phrase. The score line is built afresh from the count it is given. Both tables are
 * constant data that lives for the whole run, so the spans, references and string views returned
 * never dangle.
 */
#include "scenes/result_phrases.h"

#include <array>
#include <stdexcept>

#include "scenes/question_count_text.h"

namespace scenes {
namespace {

// Row 24 has a typographic apostrophe (U+2019); all the others are ASCII.
constexpr std::array<Praise, kPraiseRows> kPraise{{
    {"You Are Awesome!", 65},
    {"Way Cool!", 75},
    {"Bodacious!", 85},
    {"You Rock it!", 65},
    {"Raise The Roof!", 65},
    {"Great Job!", 75},
    {"Eggcellent!", 75},
    {"To infinity and beyond!", 50},
    {"Most triumphant!", 70},
    {"A winner is you!", 65},
    {"Storm that castle!", 65},
    {"Even grumpy cat approves!", 40},
    {"We have liftoff!", 65},
    {"You make this look easy!", 45},
    {"You're heating up!", 65},
    {"Encore!", 85},
    {"Your powers combined!", 50},
    {"Over the top!", 65},
    {"Tomorrow, the world!", 55},
    {"You're on fire!", 65},
    {"Party on, Wayne!", 65},
    {"The world rejoices!", 65},
    {"There is no spoon!", 65},
    {"We\u2019ve underestimated you...", 40},
    {"Legen-wait for it-dary!", 45},
    {"Off the charts!", 70},
    {"Happy, happy, joy, joy!", 50},
    {"It's alive. It's alive!", 50},
    {"Boom-shakalaka!", 65},
    {"The crowd goes wild!", 55},
    {"Off the hook!", 70},
    {"Cranked it up to 11!", 55},
    {"You're a shooting star!", 50},
    {"Even honeybadger cares!", 50},
    {"I also live dangerously.", 50},
    {"Even sad panda smiles!", 50},
    {"Shiver me timbers!", 65},
    {"You're outta sight!", 65},
    {"Down the rabbit hole we go!", 40},
    {"Nuclear launch detected.", 45},
    {"Get to the choppa!", 65},
    {"Kool Aid Man says oh yeah!", 40},
    {"They're in another castle.", 45},
}};

// A line break inside a phrase starts a new centred line.
constexpr std::array<std::string_view, kConsolationRows> kConsolation{{
    "If I agreed with you,\nwe'd both be wrong.",
    "Don't blame yourself.\nLet me do it!",
    "You almost got\nthe correct answer!",
    "If at first you don't succeed\ntry, try again!",
    "The fact that no\none understands you\ndoesn't mean you're\nan artist.",
    "So close...\nyet so far.",
    "Are we playing\nthe same game?",
}};

}  // namespace

// The span counts from 0, unlike the rows: row 1 is element 0.
std::span<const Praise> praiseTable() {
  return kPraise;
}
std::span<const std::string_view> consolationTable() {
  return kConsolation;
}

// Row 1 reads index 0 and row 43 index 42; 0 and 44 throw before the array is touched.
const Praise& praiseRow(int row) {
  if (row < 1 || row > kPraiseRows) throw std::out_of_range("no praise row " + std::to_string(row));
  return kPraise[static_cast<std::size_t>(row - 1)];
}

// A draw of 3 reads index 2, while 7, 0 and -4 all end up as row 7, index 6, so no draw can read
// outside the table.
std::string_view consolationRow(int draw) {
  const int row = draw >= 1 && draw < kConsolationRows ? draw : kConsolationRows;
  return kConsolation[static_cast<std::size_t>(row - 1)];
}

// The count is printed as given, with no check against the total: 12 gives "12 /50 Correct".
std::string scoreLine(int numberCorrect) {
  return std::to_string(numberCorrect) + " " + outOfAllQuestions() + " Correct";
}

}  // namespace scenes
