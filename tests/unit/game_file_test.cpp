/*
 * Checks what GameFile accepts, refuses and hands back for each question. One group loads the
 * table in the asset folder once and compares its rows with expected values. The other starts from
 * a small good JSON object, changes it, and expects either the changed values back or a BankError
 * that begins with the file's name and the field. Parsed objects go through fromJson; load is used
 * where the text on disk or the path itself matters.
 */
#include "content/game_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>

#include "content/bank_error.h"
#include "content/bank_file.h"
#include "support/right_answers.h"

namespace content {
namespace {

const std::filesystem::path kTavinGame = std::filesystem::path(TAVIN_ASSET_DIR) / kGameFileName;

// The Tavin folder's table, as the game was written.
class TavinGame : public testing::Test {
 protected:
  // Runs once before the suite's first test, so the file is read and checked one time for all of
  // them. The tests share the result through a pointer to const, so none can change what the next
  // one sees.
  static void SetUpTestSuite() { game_ = new GameFile(GameFile::load(kTavinGame)); }
  static void TearDownTestSuite() {
    delete game_;
    game_ = nullptr;
  }
  static const GameFile* game_;
};
const GameFile* TavinGame::game_ = nullptr;

TEST_F(TavinGame, NamesItsWindowAndSaveFolder) {
  EXPECT_EQ(game_->name, "Tavin Trivia");
  // saveFolder holds one or two parts: with two, the first is the maker and the last the name. A
  // single part, as in TakesAGoodFileAsWritten, leaves the maker empty.
  EXPECT_EQ(game_->saveMaker(), "Tavin");
  EXPECT_EQ(game_->saveName(), "TavinTrivia");
}

TEST_F(TavinGame, EachRowIsItsOwnQuestionWithItsRightAnswer) {
  std::set<int> positions;
  for (int n = 1; n <= kQuestionCount; ++n) {
    EXPECT_EQ(game_->question(n).number, n);
    EXPECT_EQ(game_->question(n).rightAnswer, test_support::expectedRightAnswer(n)) << n;
    positions.insert(game_->question(n).rightAnswer);
  }
  // The set shows that the table uses all four positions and no other number, which a lookup stuck
  // on one answer would fail.
  EXPECT_EQ(positions, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(TavinGame, PhotosCycleThroughFour) {
  // The photo number is (n - 1) % 4 + 1: question 9 gives 8 % 4 + 1 = 1, question 48 gives 47 % 4
  // + 1 = 4, and question 50 gives 49 % 4 + 1 = 2.
  const std::pair<int, const char*> cases[] = {
      {1, "tavin1.jpg"}, {2, "tavin2.jpg"}, {3, "tavin3.jpg"},  {4, "tavin4.jpg"},
      {5, "tavin1.jpg"}, {9, "tavin1.jpg"}, {48, "tavin4.jpg"}, {50, "tavin2.jpg"}};
  for (const auto& [n, photo] : cases) EXPECT_EQ(game_->question(n).photo, photo) << n;
}

TEST_F(TavinGame, DropsScenesAndPreloadsOnlyAtTheirQuestions) {
  const std::set<int> dropsResult = {2, 5, 10, 15, 20, 24, 25, 30, 35, 40, 45, 50};
  for (int n = 1; n <= kQuestionCount; ++n) {
    EXPECT_EQ(game_->question(n).dropsTitleAtEntry, n == 3) << n;
    EXPECT_EQ(game_->question(n).dropsResultAtEntry, dropsResult.contains(n)) << n;
    EXPECT_EQ(game_->question(n).preloadsAdverts, n == 1) << n;
    // Breaks follow questions 8, 16, 24, 32 and 40. Question 48 is also a multiple of 8, but the
    // second condition leaves it out.
    EXPECT_EQ(game_->question(n).advertBreakAfter, n % 8 == 0 && n <= 40) << n;
  }
}

TEST_F(TavinGame, OnlyQuestionNineteenShrinksAnswers) {
  for (int n = 1; n <= kQuestionCount; ++n) {
    const std::array<int, 4> expected =
        n == 19 ? std::array<int, 4>{40, 50, 40, 50} : std::array<int, 4>{50, 50, 50, 50};
    EXPECT_EQ(game_->question(n).answerFontSizes, expected) << n;
  }
}

TEST_F(TavinGame, RejectsQuestionsOutsideTheGame) {
  for (const int n : {0, 51, -3}) EXPECT_THROW(game_->question(n), std::out_of_range) << n;
}

// The smallest good file: every question's answer 1, one photo, nothing dropped or resized.
nlohmann::json goodGame() {
  // Built afresh on each call, so a test can edit its copy freely. The empty lists and the empty
  // object are spelt out because a bare {} would become a JSON null, which is neither.
  return {{"name", "Band Quiz"},
          {"description", "Fifty questions about the band."},
          {"saveFolder", "BandQuiz"},
          {"rightAnswers", std::vector<int>(kQuestionCount, 1)},
          {"photos", std::vector<std::string>(kQuestionCount, "band.jpg")},
          {"dropsTitleAt", nlohmann::json::array()},
          {"dropsResultAt", nlohmann::json::array()},
          {"preloadsAdvertsAt", nlohmann::json::array()},
          {"advertBreaksAfter", nlohmann::json::array()},
          {"answerFontSizes", nlohmann::json::object()}};
}

TEST(GameFile, TakesAGoodFileAsWritten) {
  nlohmann::json j = goodGame();
  // The list counts from 0 and questions from 1, so index 6 is question 7; question 8 is checked
  // below to catch a shift by one.
  j["rightAnswers"][6] = 4;
  j["dropsResultAt"] = {7, 2};
  j["answerFontSizes"]["7"] = {30, 50, 50, 44};
  // Titles are never wrapped: a word as long as the whole line, a language without spaces.
  j["name"] = std::string(60, 'x');
  std::string unspaced;
  // Each character takes three bytes in UTF-8, so 52 make 156, within the limit of 160 whether
  // bytes or characters are counted.
  for (int i = 0; i < 52; ++i) unspaced += "\u97f3";
  j["description"] = unspaced;
  const GameFile game = GameFile::fromJson(j, "band/game.json");
  EXPECT_EQ(game.name, std::string(60, 'x'));
  EXPECT_EQ(game.description, unspaced);
  EXPECT_EQ(game.saveMaker(), "");
  EXPECT_EQ(game.saveName(), "BandQuiz");
  EXPECT_EQ(game.question(7).rightAnswer, 4);
  EXPECT_EQ(game.question(8).rightAnswer, 1);
  EXPECT_TRUE(game.question(7).dropsResultAtEntry);
  EXPECT_TRUE(game.question(2).dropsResultAtEntry);
  EXPECT_FALSE(game.question(3).dropsResultAtEntry);
  EXPECT_EQ(game.question(7).answerFontSizes, (std::array<int, 4>{30, 50, 50, 44}));
  EXPECT_EQ(game.question(6).answerFontSizes, (std::array<int, 4>{50, 50, 50, 50}));
}

// Each bad value is refused with one line naming the file and the field, never loaded.
TEST(GameFile, RefusesABadFieldNamingIt) {
  using Edit = std::function<void(nlohmann::json&)>;
  // Each edit makes one change to a good file. The text beside it is the start of the message
  // after the file name, so a case may stop before the message ends. List positions count from 0:
  // rightAnswers[9] is reported as question 10's.
  const std::pair<Edit, std::string> cases[] = {
      {[](auto& j) { j.erase("name"); }, "field \"name\": missing"},
      {[](auto& j) { j["name"] = 7; }, "field \"name\": not a string"},
      {[](auto& j) { j["name"] = ""; }, "field \"name\": empty"},
      {[](auto& j) { j["name"] = "   "; }, "field \"name\": empty"},
      {[](auto& j) { j["description"] = " "; }, "field \"description\": empty"},
      {[](auto& j) { j["name"] = "Band\nQuiz"; }, "field \"name\": contains a control character"},
      {[](auto& j) { j.erase("description"); }, "field \"description\": missing"},
      {[](auto& j) { j["description"] = nlohmann::json::array({"Fifty questions."}); },
       "field \"description\": not a string"},
      {[](auto& j) { j["description"] = "Fifty\tquestions."; },
       "field \"description\": contains a control character"},
      {[](auto& j) {
         // The phrase is 17 characters long: nine copies make 153, so the loop adds a tenth, and
         // 170 is over the limit.
         std::string words;
         while (words.size() <= 160) words += "Fifty questions. ";
         j["description"] = words;
       },
       "field \"description\": longer than 160 characters"},
      {[](auto& j) { j["saveFolder"] = "../elsewhere"; }, "field \"saveFolder\": not one or two"},
      {[](auto& j) { j["saveFolder"] = "a/b/c"; }, "field \"saveFolder\": not one or two"},
      {[](auto& j) { j["saveFolder"] = ".hidden"; }, "field \"saveFolder\": not one or two"},
      {[](auto& j) { j["rightAnswers"].erase(0); }, "field \"rightAnswers\": not a list of 50"},
      {[](auto& j) { j["rightAnswers"][9] = 5; },
       "field \"rightAnswers\": question 10's is not an answer number 1 to 4"},
      {[](auto& j) { j["rightAnswers"][0] = "1"; }, "field \"rightAnswers\": question 1's"},
      {[](auto& j) { j["rightAnswers"][0] = 1.5; }, "field \"rightAnswers\": question 1's"},
      {[](auto& j) { j["photos"][3] = "../band.jpg"; },
       "field \"photos\": question 4's is not a plain file name"},
      // A space is the likeliest slip: the line says what a name may hold.
      {[](auto& j) { j["photos"][0] = "band photo.jpg"; },
       "field \"photos\": question 1's is not a plain file name (letters, digits, '-', '_', "
       "'.'; no folder)"},
      {[](auto& j) { j["dropsTitleAt"] = {51}; }, "field \"dropsTitleAt\": holds something"},
      {[](auto& j) {
         j["dropsResultAt"] = {2, 2};
       },
       "field \"dropsResultAt\": names question 2 twice"},
      {[](auto& j) { j["preloadsAdvertsAt"] = 1; }, "field \"preloadsAdvertsAt\": not a list"},
      {[](auto& j) {
         j["answerFontSizes"]["0"] = {50, 50, 50, 50};
       },
       "field \"answerFontSizes.0\": not a question number"},
      {[](auto& j) {
         // A leading zero is refused, so "07" and "7" cannot both stand for question 7.
         j["answerFontSizes"]["07"] = {50, 50, 50, 50};
       },
       "field \"answerFontSizes.07\": not a question number"},
      {[](auto& j) {
         j["answerFontSizes"]["7"] = {50, 50, 50};
       },
       "field \"answerFontSizes.7\": not a list of 4 sizes"},
      {[](auto& j) {
         j["answerFontSizes"]["7"] = {50, 50, 50, 500};
       },
       "field \"answerFontSizes.7\": holds something other than a size"},
      {[](auto& j) { j["rightAnswer"] = j["rightAnswers"]; }, "field \"rightAnswer\": unexpected"},
  };
  for (const auto& [edit, expected] : cases) {
    nlohmann::json j = goodGame();
    edit(j);
    try {
      GameFile::fromJson(j, "band/game.json");
      ADD_FAILURE() << "accepted: " << expected;
    } catch (const BankError& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // message begins with the expected text.
      EXPECT_EQ(message.rfind("band/game.json: " + expected, 0), 0u) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

// The last copy of a key given twice would win without a word, at any depth of the file.
TEST(GameFile, RefusesAKeyGivenTwiceInsideAField) {
  nlohmann::json j = goodGame();
  j["answerFontSizes"]["19"] = {40, 50, 40, 50};
  // A JSON object in memory keeps one value per key, so the repeat has to be made in the text.
  // dump() without an indent writes no spaces, which is why the compact form below can be found.
  std::string text = j.dump();
  const std::string once = R"("19":[40,50,40,50])";
  ASSERT_NE(text.find(once), std::string::npos) << text;
  text.replace(text.find(once), once.size(), once + R"(,"19":[80,80,80,80])");
  const auto file = std::filesystem::temp_directory_path() /
                    ("repeated-game-" + std::to_string(::getpid()) + ".json");
  { std::ofstream(file) << text; }
  // The braces above close the stream before this point, so the text has been written out when
  // load opens the file.
  try {
    GameFile::load(file);
    ADD_FAILURE() << "accepted a key given twice";
  } catch (const BankError& e) {
    EXPECT_EQ(std::string(e.what()),
              file.string() + R"(: key "answerFontSizes.19": appears more than once)");
  }
  std::filesystem::remove(file);
}

TEST(GameFile, RefusesAFileThatIsNotAGameFile) {
  const auto dir = std::filesystem::temp_directory_path();
  EXPECT_THROW(GameFile::load(dir / "no-such-folder-at-all" / kGameFileName), BankError);
  // Well-formed JSON, but a list at the top where an object with named fields is needed.
  EXPECT_THROW(GameFile::fromJson(nlohmann::json::array(), "x"), BankError);
}

}  // namespace
}  // namespace content
