/*
 * Checks the question bank from two sides: the content of the real bank file, and how loading
 * refuses a damaged one. The content checks run once per question number against a single bank
 * shared by the suite. The refusal checks damage a parsed copy of the real bank in memory, or
 * write raw bytes to a temporary folder, and pass the load through errorFrom, which turns a
 * BankError into its message. Many messages are compared in full, so a change of wording, checking
 * order or reported position in the loader shows here.
 */
#include "content/question_bank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/bank_error.h"
#include "content/number_word.h"
#include "support/right_answers.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kBankFile = fs::path(TAVIN_ASSET_DIR) / "questions.json";

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

json goodJson() {
  return json::parse(readText(kBankFile));
}

// The message a bad bank gave, or a note that it loaded.
std::string errorFrom(const std::function<void()>& loadBank) {
  // Other exception types pass through and fail the test, so a std::out_of_range or a parser
  // exception cannot be mistaken for a proper report.
  try {
    loadBank();
  } catch (const BankError& e) {
    return e.what();
  }
  return "(loaded without error)";
}

std::string lower(std::string text) {
  // std::tolower is undefined for most negative values, which a plain char can hold for bytes of
  // UTF-8 text; hence the unsigned char parameter.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Splits into runs of letters and digits; "Tavin's" gives "Tavin" and "s".
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> found;
  std::string current;
  // The added space ends the last run: "red fox" pushes "red" at the inner space and "fox" at the
  // added one. Empty text gives an empty list.
  for (const char c : text + ' ') {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      current += c;
    } else if (!current.empty()) {
      found.push_back(current);
      current.clear();
    }
  }
  return found;
}

bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The only capitalised words the hints may use: the names they mention, and "I".
const std::set<std::string> kHintNames = {"I",        "Canada", "Hawaii", "Portugal",
                                          "Montreal", "Neon",   "Tide",   "England"};

const std::set<std::string> kMinorWords = {"a",  "an", "the", "her", "his",  "of", "in",
                                           "on", "by", "and", "to",  "from", "my"};

// A hint word gives the answer away if it is one of the answer's words, or shares its stem
// ("lantern" for "Lanterns").
bool givesAway(const std::string& hintWord, const std::string& answerWord) {
  if (hintWord == answerWord) return true;
  // Below four letters a shared start proves little: without this, "car" in an answer would clash
  // with "carpet" in a hint. Equal words were caught above, whatever their length. The comparison
  // is exact, so both words must come in the same case.
  if (hintWord.size() < 4 || answerWord.size() < 4) return false;
  return hintWord.starts_with(answerWord) || answerWord.starts_with(hintWord);
}

// The parameter is the question number. The bank is loaded once for the suite and read through a
// pointer to const, so one test cannot alter it for the next; the pointer is null again after
// TearDownTestSuite.
class RealBankQuestion : public testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { bank_ = new QuestionBank(QuestionBank::load(kBankFile)); }
  static void TearDownTestSuite() {
    delete bank_;
    bank_ = nullptr;
  }
  int n() const { return GetParam(); }
  const std::string& rightAnswer() const {
    return bank_->answer(n(), test_support::expectedRightAnswer(n()));
  }
  static const QuestionBank* bank_;
};

const QuestionBank* RealBankQuestion::bank_ = nullptr;

TEST_P(RealBankQuestion, QuestionIsOneSentenceThatAsksOrTrailsOff) {
  const std::string& q = bank_->question(n());
  // Stops here on failure, because the checks below rely on it: with a capital letter in front of
  // the ending, body has at least one character and back() is valid.
  ASSERT_TRUE(isUpper(q.front())) << q;
  const bool asks = q.ends_with("?");
  const bool trails = q.ends_with("...");
  ASSERT_TRUE(asks || trails) << q;
  // Cuts off the "?" or the three dots, so a stop left in the body means a second sentence. "Who?
  // Me?" leaves "Who? Me" and fails; four dots leave one behind and fail too.
  const std::string body = q.substr(0, q.size() - (asks ? 1 : 3));
  EXPECT_EQ(body.find_first_of(".?!"), std::string::npos) << "more than one sentence: " << q;
  EXPECT_NE(body.back(), ' ') << q;
}

TEST_P(RealBankQuestion, AnswersAreDistinctNamesWithoutClosingPunctuation) {
  std::set<std::string> seen;
  for (int k = 1; k <= kAnswersPerQuestion; ++k) {
    const std::string& a = bank_->answer(n(), k);
    EXPECT_TRUE(isUpper(a.front()) || isDigit(a.front())) << a;
    EXPECT_EQ(std::string(".!?, ").find(a.back()), std::string::npos) << a;
    // The ellipsis character takes three bytes in UTF-8, so the check of the last char above
    // cannot see it.
    EXPECT_FALSE(a.ends_with("\u2026")) << a;
    EXPECT_TRUE(seen.insert(lower(a)).second) << "answer repeated: " << a;
  }
}

TEST_P(RealBankQuestion, HintTrailsOffInLowerCaseApartFromNames) {
  const std::string& h = bank_->hint(n());
  EXPECT_TRUE(h.ends_with("...")) << h;
  EXPECT_FALSE(h.ends_with("....")) << h;
  const auto hintWords = words(h);
  ASSERT_FALSE(hintWords.empty()) << h;
  EXPECT_FALSE(isUpper(h.front()) && !kHintNames.contains(hintWords.front())) << h;
  for (const auto& w : hintWords) {
    if (isUpper(w.front())) {
      EXPECT_TRUE(kHintNames.contains(w)) << "'" << w << "' in " << h;
    }
  }
}

TEST_P(RealBankQuestion, HintDoesNotNameTheRightAnswer) {
  const std::string h = lower(bank_->hint(n()));
  const std::string right = lower(rightAnswer());
  // The whole answer is looked for first, which also covers answers made up of short or minor
  // words that the loop below skips.
  EXPECT_EQ(h.find(right), std::string::npos) << h << " / " << right;
  for (const auto& answerWord : words(right)) {
    if (answerWord.size() < 3 || kMinorWords.contains(answerWord)) continue;
    for (const auto& hintWord : words(h)) {
      EXPECT_FALSE(givesAway(hintWord, answerWord)) << h << " / " << right;
    }
  }
}

// Range leaves out its end, so the + 1 brings in the last question. GoogleTest needs the generated
// names to be unique.
INSTANTIATE_TEST_SUITE_P(AllQuestions, RealBankQuestion, testing::Range(1, kQuestionCount + 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return numberWord(info.param);
                         });

// Every key maps to a text naming that key, so a mixed-up accessor shows.
json keyedJson() {
  json j = json::object();
  for (const auto& key : bankKeys()) j[key] = "Text of " + key;
  return j;
}

TEST(QuestionBank, AccessorsReadTheirOwnKeys) {
  const auto bank = QuestionBank::fromJson(keyedJson(), "keyed");
  EXPECT_EQ(bank.question(1), "Text of one");
  EXPECT_EQ(bank.answer(21, 1), "Text of twenty_one_answer_1");
  EXPECT_EQ(bank.answer(21, 4), "Text of twenty_one_answer_4");
  EXPECT_EQ(bank.hint(50), "Text of fifty_hint");
  EXPECT_EQ(bank.text("thirty_nine_answer_2"), "Text of thirty_nine_answer_2");
}

TEST(QuestionBank, LookingUpAnAbsentKeyThrowsOutOfRange) {
  const auto bank = QuestionBank::fromJson(keyedJson(), "keyed");
  EXPECT_THROW(bank.text("fifty_one"), std::out_of_range);
  EXPECT_THROW(bank.answer(1, 5), std::out_of_range);
  EXPECT_THROW(bank.hint(0), std::out_of_range);
}

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct BadBank {
  const char* name;
  std::function<void(json&)> damage;
  const char* message;
};

// Many of the texts hold the word SECRET, so that the test can tell when a message quotes them.
// The length cases go one past each cap: 22 * 7 + 7 = 161 for a question, 8 * 7 + 5 = 61 for an
// answer, 14 * 7 + 3 = 101 for a hint. Where several caps are broken at once, marks are reported
// before word length, and word length before total length: 70,000 accents count as marks in a row,
// 100,000 letters as a long word.
const BadBank kBadBanks[] = {
    {"missing key", [](json& j) { j.erase("twenty_one_hint"); },
     R"(questions.json: key "twenty_one_hint": missing)"},
    {"empty text", [](json& j) { j["seven_answer_2"] = ""; },
     R"(questions.json: key "seven_answer_2": empty)"},
    {"only spaces", [](json& j) { j["seven_answer_2"] = "   "; },
     R"(questions.json: key "seven_answer_2": empty)"},
    {"newline", [](json& j) { j["forty"] = "SECRET first\nsecond?"; },
     R"(questions.json: key "forty": contains a line break)"},
    {"carriage return", [](json& j) { j["forty_four_hint"] = "SECRET\rreturn..."; },
     R"(questions.json: key "forty_four_hint": contains a line break)"},
    {"tab", [](json& j) { j["nine_answer_3"] = "SECRET\tTab"; },
     R"(questions.json: key "nine_answer_3": contains a control character)"},
    {"number", [](json& j) { j["three"] = 5; }, R"(questions.json: key "three": not a string)"},
    {"null", [](json& j) { j["three"] = nullptr; }, R"(questions.json: key "three": not a string)"},
    {"list", [](json& j) { j["fifty_answer_4"] = json::array({"SECRET"}); },
     R"(questions.json: key "fifty_answer_4": not a string)"},
    {"extra key", [](json& j) { j["fifty_one"] = "SECRET?"; },
     R"(questions.json: key "fifty_one": unexpected key)"},
    {"extra key with a line break", [](json& j) { j["bad\nkey"] = "SECRET"; },
     R"(questions.json: key "bad\nkey": unexpected key)"},
    {"first of two faults in checking order",
     [](json& j) {
       j.erase("two_hint");
       j["two_answer_1"] = "";
     },
     R"(questions.json: key "two_answer_1": empty)"},
    {"earlier question before later one",
     [](json& j) {
       j.erase("nine");
       j.erase("eight_hint");
     },
     R"(questions.json: key "eight_hint": missing)"},
    {"missing key before extra key",
     [](json& j) {
       // The default json object keeps its keys sorted, so "aardvark" comes first in it. The
       // message still names the missing key, so the check for missing keys must come before the
       // one for extra keys.
       j["aardvark"] = "SECRET";
       j.erase("fifty_hint");
     },
     R"(questions.json: key "fifty_hint": missing)"},
    {"a letter under 70,000 accents", [](json& j) { j["one"] = "a" + repeat("\u0301", 70000); },
     R"(questions.json: key "one": more than 4 combining marks in a row)"},
    {"five marks in a row", [](json& j) { j["one_hint"] = "SECRET a" + repeat("\u0301", 5); },
     R"(questions.json: key "one_hint": more than 4 combining marks in a row)"},
    {"marks of several blocks in a row",
     [](json& j) { j["one_hint"] = "SECRET a\u0301\u20D0\u0903\u1DC0\uFE20"; },
     R"(questions.json: key "one_hint": more than 4 combining marks in a row)"},
    {"\"ab \" 300,000 times", [](json& j) { j["one"] = repeat("ab ", 300000); },
     R"(questions.json: key "one": longer than 160 characters)"},
    {"a question of 161 characters", [](json& j) { j["two"] = repeat("SECRET ", 22) + "abcdefg"; },
     R"(questions.json: key "two": longer than 160 characters)"},
    {"an answer of 61 characters",
     [](json& j) { j["two_answer_4"] = repeat("SECRET ", 8) + "abcde"; },
     R"(questions.json: key "two_answer_4": longer than 60 characters)"},
    {"an answer of 61 two-byte characters",
     [](json& j) { j["two_answer_4"] = repeat("\u00e9 ", 30) + "e"; },
     R"(questions.json: key "two_answer_4": longer than 60 characters)"},
    {"a hint of 101 characters", [](json& j) { j["two_hint"] = repeat("SECRET ", 14) + "abc"; },
     R"(questions.json: key "two_hint": longer than 100 characters)"},
    {"a word of 100,000 letters", [](json& j) { j["three_hint"] = repeat("b", 100000); },
     R"(questions.json: key "three_hint": a word longer than 40 characters)"},
    {"a word of 41 letters", [](json& j) { j["three_hint"] = "SECRET " + repeat("b", 41); },
     R"(questions.json: key "three_hint": a word longer than 40 characters)"},
    {"list instead of object", [](json& j) { j = json::array({"SECRET"}); },
     "questions.json: not a JSON object"},
    {"string instead of object", [](json& j) { j = "SECRET"; },
     "questions.json: not a JSON object"},
};

TEST(QuestionBank, BadBanksNameTheKeyAndProblemOnOneLine) {
  const json good = goodJson();
  for (const auto& bad : kBadBanks) {
    json j = good;
    bad.damage(j);
    const std::string message = errorFrom([&] { QuestionBank::fromJson(j, "questions.json"); });
    EXPECT_EQ(message, bad.message) << bad.name;
    EXPECT_EQ(message.find('\n'), std::string::npos) << bad.name;
    EXPECT_EQ(message.find("SECRET"), std::string::npos) << bad.name;
  }
}

TEST(QuestionBank, TextsAtTheCapsLoad) {
  json j = goodJson();
  // A question of 160 characters in words of 40, each letter under 4 accents, the last cut;
  // an answer of 60 and a hint of 100.
  const std::string letter = "e\u0301\u0302\u0323\u0308";
  // Length is counted in code points: letter is an e with four marks, so 5. The first three words
  // have 8 * 5 = 40 each, 41 with the space, and the last has 7 * 5 + 2 = 37, which makes 3 * 41 +
  // 37 = 160.
  j["one"] = repeat(repeat(letter, 8) + " ", 3) + repeat(letter, 7) + "ab";
  j["one_answer_2"] = repeat("z", 40) + " " + repeat("y", 19);
  j["one_hint"] = repeat("abcdefghi ", 10);
  j["two"] = "Cao \u0111\u1ec3 th\u1eed? \u00c5ngstr\u00f6m, na\u00efve, \u2026";
  const QuestionBank bank = QuestionBank::fromJson(j, "questions.json");
  EXPECT_EQ(bank.question(1), j["one"].get<std::string>());
  EXPECT_EQ(bank.answer(1, 2), j["one_answer_2"].get<std::string>());
  EXPECT_EQ(bank.hint(1), j["one_hint"].get<std::string>());
}

// Writes bank files into a folder of its own, removed afterwards.
class BankFile : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("tavin_bank_test_" + std::to_string(random()));
    fs::create_directories(dir_);
  }
  // remove_all deletes a symbolic link itself and does not follow it, so the link to /dev/zero
  // made below is simply removed.
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& text) const {
    const fs::path file = dir_ / name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is handed back.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  std::string loadError(const fs::path& file) const {
    return errorFrom([&] { QuestionBank::load(file); });
  }

  fs::path dir_;
};

TEST_F(BankFile, TheRealBankLoads) {
  const auto bank = QuestionBank::load(kBankFile);
  EXPECT_EQ(bank.question(1), goodJson()["one"].get<std::string>());
}

TEST_F(BankFile, AFileThatIsNotThereOrNotAFileSaysWhich) {
  const fs::path absent = dir_ / "absent.json";
  EXPECT_EQ(loadError(absent), absent.string() + ": missing");
  EXPECT_EQ(loadError(dir_), dir_.string() + ": not a regular file");
}

TEST_F(BankFile, BrokenJsonGivesWhereTheParserStopped) {
  // Lines and columns start at 1. In the Latin-1 case the two spaces, the quoted key, the colon, a
  // space, the opening quote and Caf fill 2 + 5 + 1 + 1 + 1 + 3 = 13 columns, so the bad byte is
  // at 14. A broken sequence is reported at its first byte.
  const struct {
    const char* name;
    std::string text;
    const char* where;
  } cases[] = {
      {"stray word", "{\n  \"one\": \"Q?\",\n    oops\n}\n", "line 3, column 5"},
      {"empty file", "", "line 1, column 1"},
      {"unclosed object", "{\"one\": \"Q?\"", "line 1, column 13"},
      // The parser stops at a byte that is not UTF-8 without saying why; the check says it.
      {"bad UTF-8", "{\"one\": \"\xff\"}", "line 1, column 10: not UTF-8 text"},
      {"Latin-1", "{\n  \"one\": \"Caf\xe9 au lait?\"\n}", "line 2, column 14: not UTF-8 text"},
      {"overlong", "{\"one\": \"\xc0\xaf\"}", "line 1, column 10: not UTF-8 text"},
      {"surrogate", "{\"one\": \"\xed\xa0\x80\"}", "line 1, column 10: not UTF-8 text"},
      {"past U+10FFFF", "{\"one\": \"\xf4\x90\x80\x80\"}", "line 1, column 10: not UTF-8 text"},
      {"cut short", "{\"one\": \"\xe2\x82\"}", "line 1, column 10: not UTF-8 text"},
      {"in a key", "{\"\xa0one\": \"Q?\"}", "line 1, column 3: not UTF-8 text"},
      // The parser refuses a number beyond a double's range without saying where; the check does.
      {"huge exponent", "{\n  \"one\": 1e999\n}", "line 2, column 10: a number too large"},
      {"huge negative", "{\"one\": [1, -2E+400]}", "line 1, column 13: a number too large"},
      {"400 digits", "{\"one\": " + std::string(400, '9') + "}",
       "line 1, column 9: a number too large"},
  };
  for (const auto& c : cases) {
    const auto file = write("broken.json", c.text);
    EXPECT_EQ(loadError(file), file.string() + ": not valid JSON (" + c.where + ")") << c.name;
  }
}

// Too small is zero to the parser, and digits in a string are text: neither is refused as a
// number too large. UTF-8 of every length is text too.
TEST_F(BankFile, OnlyANumberBeyondADoubleIsTooLarge) {
  // None of the three is a complete bank, so loading still fails, but over its keys or values. The
  // test therefore asks just that the message does not call the file invalid JSON. The last text
  // ends with U+10FFFF, the highest code point, one below the value refused above.
  for (const std::string text :
       {"{\"one\": 1e-999}", "{\"one\": \"1e999\"}",
        "{\"one\": \"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x8b \xf4\x8f\xbf\xbf\"}"}) {
    const auto file = write("fine.json", text);
    EXPECT_THAT(loadError(file), testing::Not(testing::HasSubstr("not valid JSON"))) << text;
  }
}

TEST_F(BankFile, ATruncatedBankIsNotValidJson) {
  const std::string good = readText(kBankFile);
  const auto file = write("cut.json", good.substr(0, good.size() / 2));
  EXPECT_THAT(loadError(file), testing::StartsWith(file.string() + ": not valid JSON (line "));
}

TEST_F(BankFile, ARepeatedKeyIsReportedRatherThanOverwritten) {
  std::string text = readText(kBankFile);
  // Goes straight after the opening brace, so the bank's own "one_hint" comes later and is the
  // repeat. A plain parse would keep a single value and hide the fault.
  text.insert(text.find('{') + 1, "\n  \"one_hint\": \"SECRET...\",");
  const auto file = write("repeated.json", text);
  EXPECT_EQ(loadError(file), file.string() + R"(: key "one_hint": appears more than once)");
}

TEST_F(BankFile, ValidJsonThatIsNotABankIsCheckedLikeParsedJson) {
  const auto list = write("list.json", "[1, 2]");
  EXPECT_EQ(loadError(list), list.string() + ": not a JSON object");
  json j = goodJson();
  j.erase("one");
  const auto missing = write("missing.json", j.dump(2));
  EXPECT_EQ(loadError(missing), missing.string() + R"(: key "one": missing)");
}

// The whole file is parsed, so bytes after a NUL are an error rather than ignored; nesting
// beyond any bank's is refused before the parser sees it; FIFOs and devices are never read.
TEST_F(BankFile, NulBytesDeepNestingAndSpecialFilesAreRefused) {
  const std::string good = readText(kBankFile);
  // The NUL is built by count because a plain literal would end at it. The bank before it is
  // whole, so a reader that stopped there would find nothing wrong.
  const auto trailing = write("trailing.json", good + std::string(1, '\0') + "garbage");
  EXPECT_THAT(loadError(trailing), testing::EndsWith(": contains a NUL byte)"));
  // The second line starts with the brackets, so column 32 is the 32nd of them. With the outer
  // object that is the 33rd level of nesting.
  const auto deep = write("deep.json", "{\"one\":\n" + std::string(100000, '[') + "]}");
  EXPECT_EQ(loadError(deep),
            deep.string() + ": not valid JSON (line 2, column 32: nested too deeply)");
  const fs::path zero = dir_ / "zero.json";
  fs::create_symlink("/dev/zero", zero);
  EXPECT_EQ(loadError(zero), zero.string() + ": not a regular file");
  const fs::path fifo = dir_ / "fifo.json";
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a loader
  // that tried would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(loadError(fifo), fifo.string() + ": not a regular file");
}

TEST_F(BankFile, AHugeFileIsRefusedBeforeParsing) {
  // 1,048,576 + 1 bytes, one over the cap. Spaces alone are not valid JSON, so a message about
  // size shows that the size check came first.
  const auto file = write("huge.json", std::string((1 << 20) + 1, ' '));
  EXPECT_EQ(loadError(file), file.string() + ": too large to be a question bank (over 1 MB)");
}

}  // namespace
}  // namespace content
