// The fit check with the real faces: the Tavin bank fits, and each kind of misfit is named by
// its key.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "content/bank_file.h"
#include "content/fit_check.h"
#include "content/number_word.h"
#include "content/text_room.h"
#include "support/game_fonts.h"

namespace content {
namespace {

const std::filesystem::path kAssets = TAVIN_ASSET_DIR;

class QuestionBankFit : public test_support::WithGameFonts<::testing::Test> {
 protected:
  void SetUp() override {
    // Measuring a fallback face would say nothing about how the game looks.
    ASSERT_FALSE(fonts().fileFor(kBankFont).empty()) << "no installed face for " << kBankFont;
  }
  static nlohmann::json tavinBank() { return readBankFile(kAssets / "questions.json"); }
  static GameFile tavinGame() { return GameFile::load(kAssets / kGameFileName); }
};

TEST_F(QuestionBankFit, EveryTavinTextFitsItsPlace) {
  const auto bank = QuestionBank::fromJson(tavinBank(), "questions.json");
  for (const Misfit& m : bankMisfits(bank, tavinGame(), fonts())) {
    ADD_FAILURE() << m.key << ": " << m.problem;
  }
}

// One text changed at a time; each is reported under its own key and no other.
TEST_F(QuestionBankFit, NamesEachTextThatDoesNotFit) {
  struct Case {
    std::string key;
    std::string text;
    std::string problem;  // part of what is said
  };
  const Case cases[] = {
      {"seven",
       "Which of these long-forgotten tour buses did the whole band travel in when they crossed "
       "the mountains for the winter festival?",
       "lines at size 70 within 752 units, more than 3"},
      {"seven", "Was it Supercalifragilisticexpialidocious?", "a word "},
      {"seven_answer_2", "An answer that is far too long to fit on its button",
       "units wide at size 50, more than the 660 of its button"},
      {"seven_hint", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW...",
       "units wide at size 40, more than the 752 of the screen"},
      {"seven_answer_3", "Ice \xF0\x9F\xA7\x8A cream", "has no glyph for U+1F9CA"},
  };
  for (const auto& c : cases) {
    nlohmann::json j = tavinBank();
    j[c.key] = c.text;
    const auto misfits =
        bankMisfits(QuestionBank::fromJson(j, "questions.json"), tavinGame(), fonts());
    ASSERT_EQ(misfits.size(), 1u) << c.key << ": " << c.text;
    EXPECT_EQ(misfits[0].key, c.key);
    EXPECT_NE(misfits[0].problem.find(c.problem), std::string::npos) << misfits[0].problem;
  }
}

// A joiner or a variation selector draws as nothing, so it needs no glyph.
TEST_F(QuestionBankFit, FormatCharactersNeedNoGlyph) {
  nlohmann::json j = tavinBank();
  j["seven_answer_3"] = "Ice\xE2\x80\x8D cream\xEF\xB8\x8F";
  EXPECT_TRUE(
      bankMisfits(QuestionBank::fromJson(j, "questions.json"), tavinGame(), fonts()).empty());
}

}  // namespace
}  // namespace content
