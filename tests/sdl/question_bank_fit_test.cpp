#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_description.h"
#include "content/number_word.h"
#include "content/question_bank.h"
#include "content/question_params.h"
#include "platform/display/text_layout.h"
#include "platform/sdl/text/font_library.h"

namespace content {
namespace {

// The questions' face, and the room each text gets on screen, in content units.
constexpr const char* kFace = "marker felt";
constexpr double kQuestionSize = 70;
constexpr double kQuestionWrap = 800;  // the narrowest content width
constexpr std::size_t kQuestionMaxLines = 4;
constexpr double kAnswerButtonWidth = 700;
constexpr double kHintSize = 40;
constexpr double kHintWidth = 800;

class QuestionBankFit : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    fonts_ = new platform::sdl::FontLibrary(app::gameDescription().fonts);
    bank_ = new QuestionBank(
        QuestionBank::load(std::filesystem::path(TAVIN_ASSET_DIR) / "questions.json"));
  }
  static void TearDownTestSuite() {
    delete bank_;
    delete fonts_;
    bank_ = nullptr;
    fonts_ = nullptr;
  }
  void SetUp() override {
    // Measuring a fallback face would say nothing about how the game looks.
    ASSERT_FALSE(fonts_->fileFor(kFace).empty()) << "no installed face for " << kFace;
  }

  static const platform::sdl::FontLibrary* fonts_;
  static const QuestionBank* bank_;
};

const platform::sdl::FontLibrary* QuestionBankFit::fonts_ = nullptr;
const QuestionBank* QuestionBankFit::bank_ = nullptr;

TEST_F(QuestionBankFit, EveryQuestionWrapsToAtMostFourLines) {
  for (int n = 1; n <= kQuestionCount; ++n) {
    const auto layout =
        platform::layOutText(*fonts_, kFace, kQuestionSize, bank_->question(n), kQuestionWrap);
    EXPECT_LE(layout.lines.size(), kQuestionMaxLines) << "question " << n;
    EXPECT_LE(layout.size.width, kQuestionWrap) << "question " << n << ": a word is too long";
  }
}

TEST_F(QuestionBankFit, EveryAnswerFitsItsButtonOnOneLine) {
  for (int n = 1; n <= kQuestionCount; ++n) {
    const auto& sizes = questionParams(n).answerFontSizes;
    for (int k = 1; k <= kAnswersPerQuestion; ++k) {
      const double width = fonts_->lineWidth(kFace, sizes[k - 1], bank_->answer(n, k));
      EXPECT_GT(width, 0) << "question " << n << " answer " << k;
      EXPECT_LE(width, kAnswerButtonWidth) << "question " << n << " answer " << k;
    }
  }
}

TEST_F(QuestionBankFit, EveryHintFitsOnOneLine) {
  for (int n = 1; n <= kQuestionCount; ++n) {
    const double width = fonts_->lineWidth(kFace, kHintSize, bank_->hint(n));
    EXPECT_GT(width, 0) << "hint " << n;
    EXPECT_LE(width, kHintWidth) << "hint " << n;
  }
}

}  // namespace
}  // namespace content
