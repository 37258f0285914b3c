/*
 * Turns a parsed game.json into a GameFile, or throws a BankError at the first rule broken. load
 * passes a size limit to the file reader and hands the JSON to fromJson, which refuses unknown
 * fields, lays down one row of defaults per question and then has the field readers fill those
 * rows. The readers share required for the lookup and fail for the message. Question numbers count
 * from 1 in the JSON and in the readers, while rows are stored from 0, hence the n - 1 at each
 * write.
 */
#include "content/game_file.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "content/bank_error.h"
#include "content/bank_file.h"
#include "content/text_caps.h"

namespace content {
namespace {

// Counted in code points, because readLine hands it to capBroken.
constexpr std::size_t kMaxNameLength = 60;
// What a search result or a store's listing shows before it cuts the text short.
constexpr std::size_t kMaxDescriptionLength = 160;
// Counted in bytes, which equal characters here because isPlainName admits ASCII only.
constexpr std::size_t kMaxFileNameLength = 64;
// Smaller is unreadable on a phone, larger cannot fit a word on the button.
constexpr int kMinAnswerFontSize = 20;
constexpr int kMaxAnswerFontSize = 80;

// Does not return, so the code after a failed check may rely on the value having passed it.
[[noreturn]] void fail(const std::string& source, const std::string& field,
                       const std::string& problem) {
  throw BankError(source + ": field " + quotedKey(field) + ": " + problem);
}

// The reference points into j, so it holds only while j lives and is left unchanged.
const nlohmann::json& required(const nlohmann::json& j, const std::string& field,
                               const std::string& source) {
  const auto it = j.find(field);
  if (it == j.end()) fail(source, field, "missing");
  return *it;
}

// A folder or file name the same on every platform: no separators, no leading dot.
bool isPlainName(const std::string& name) {
  // The empty test must come before front(), which needs a character. Refusing a leading dot also
  // refuses "." and "..", so a name cannot step to another folder.
  if (name.empty() || name.size() > kMaxFileNameLength || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

// One line of the game's own text, shown outside it and never wrapped by the game: a name or a
// description, in words of any length (a language written without spaces has long ones).
std::string readLine(const nlohmann::json& j, const std::string& field, std::size_t maxLength,
                     const std::string& source) {
  const auto& value = required(j, field, source);
  if (!value.is_string()) fail(source, field, "not a string");
  // get_ref throws the library's own exception on another type, so the string check above has to
  // come first to give a message with the field in it.
  const auto& text = value.get_ref<const std::string&>();
  // Spaces alone would title the window and the page with nothing to read.
  if (text.find_first_not_of(' ') == std::string::npos) fail(source, field, "empty");
  // Without the cast, where char is signed, the bytes of a UTF-8 letter such as 0xC3 would be
  // negative and pass for control characters.
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
    fail(source, field, "contains a control character");
  }
  // The length cap doubles as the word cap: a word is no longer than its text, so only the total
  // length can be exceeded.
  if (const auto broken = capBroken(text, maxLength, maxLength)) fail(source, field, *broken);
  return text;
}

std::string readSaveFolder(const nlohmann::json& j, const std::string& source) {
  const auto& value = required(j, "saveFolder", source);
  if (!value.is_string()) fail(source, "saveFolder", "not a string");
  const auto& folder = value.get_ref<const std::string&>();
  const auto slash = folder.find('/');
  // Only the first slash splits the name. "a/b/c" leaves "b/c" as the second part, whose slash
  // isPlainName refuses, and "/b" or "a/" leaves an empty part, refused as well.
  const bool plain = slash == std::string::npos ? isPlainName(folder)
                                                : isPlainName(folder.substr(0, slash)) &&
                                                      isPlainName(folder.substr(slash + 1));
  if (!plain) {
    fail(source, "saveFolder",
         "not one or two folder names joined by \"/\" (letters, digits, '-', '_', '.')");
  }
  return folder;
}

// An array of exactly kQuestionCount values, each checked by `read`.
template <typename Read>
void forEachQuestion(const nlohmann::json& j, const std::string& field, const std::string& source,
                     Read read) {
  const auto& value = required(j, field, source);
  if (!value.is_array() || value.size() != kQuestionCount) {
    fail(source, field, "not a list of " + std::to_string(kQuestionCount) + " values");
  }
  // The size check above keeps value[n - 1] within the array; read is given the number counted
  // from 1, as error messages show it.
  for (int n = 1; n <= kQuestionCount; ++n) read(n, value[n - 1]);
}

int questionNumber(const nlohmann::json& value, const std::string& field,
                   const std::string& source) {
  // The range is tested as long long before narrowing to int: 4294967297 read straight into a
  // 32-bit int would typically turn into 1 and pass. A number written 3.0 is not an integer to the
  // library and is refused.
  if (!value.is_number_integer() || value.get<long long>() < 1 ||
      value.get<long long>() > kQuestionCount) {
    fail(source, field,
         "holds something other than a question number 1 to " + std::to_string(kQuestionCount));
  }
  return value.get<int>();
}

// A list of distinct question numbers.
std::set<int> questionSet(const nlohmann::json& j, const std::string& field,
                          const std::string& source) {
  const auto& value = required(j, field, source);
  if (!value.is_array()) fail(source, field, "not a list of question numbers");
  std::set<int> numbers;
  for (const auto& item : value) {
    // insert reports false in second when the number is already in the set, which is how a repeat
    // is caught.
    if (!numbers.insert(questionNumber(item, field, source)).second) {
      fail(source, field, "names question " + std::to_string(item.get<int>()) + " twice");
    }
  }
  return numbers;
}

// Overwrites sizes only for the questions the object names, so rows must already hold one entry
// per question, filled with the default size. An empty object is valid and leaves each default in
// place.
void readAnswerFontSizes(const nlohmann::json& j, const std::string& source,
                         std::vector<QuestionParams>& rows) {
  const std::string field = "answerFontSizes";
  const auto& value = required(j, field, source);
  if (!value.is_object()) fail(source, field, "not an object of question numbers");
  for (const auto& [key, sizes] : value.items()) {
    const std::string where = field + "." + key;
    int n = 0;
    // At most two digits keeps stoi from overflowing, and refusing a leading zero gives each
    // question a single spelling, so "7" and "07" cannot both set it. A key that fails leaves n at
    // 0, which the range check below refuses.
    const bool decimal =
        !key.empty() && key.size() <= 2 && key.front() != '0' &&
        std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (decimal) n = std::stoi(key);
    if (n < 1 || n > kQuestionCount) fail(source, where, "not a question number");
    // A named question must give a size for each answer; there is no way to change one and leave
    // the others at the default.
    if (!sizes.is_array() || sizes.size() != kAnswersPerQuestion) {
      fail(source, where, "not a list of " + std::to_string(kAnswersPerQuestion) + " sizes");
    }
    for (int k = 0; k < kAnswersPerQuestion; ++k) {
      if (!sizes[k].is_number_integer() || sizes[k].get<long long>() < kMinAnswerFontSize ||
          sizes[k].get<long long>() > kMaxAnswerFontSize) {
        fail(source, where,
             "holds something other than a size " + std::to_string(kMinAnswerFontSize) + " to " +
                 std::to_string(kMaxAnswerFontSize));
      }
      rows[n - 1].answerFontSizes[k] = sizes[k].get<int>();
    }
  }
}

// Must list each field fromJson reads: one read there but absent here would be refused as
// unexpected, and one listed here but not read would be accepted and ignored.
const std::set<std::string>& knownFields() {
  static const std::set<std::string> fields{
      "name",         "description",   "saveFolder",        "rightAnswers",      "photos",
      "dropsTitleAt", "dropsResultAt", "preloadsAdvertsAt", "advertBreaksAfter", "answerFontSizes"};
  return fields;
}

}  // namespace

const QuestionParams& GameFile::question(int n) const {
  requireQuestionNumber(n);
  // The check above throws first for a bad number; at() still throws for a GameFile built by hand
  // with too few rows.
  return questions.at(n - 1);
}

// "Maker/Name" gives "Maker"; "Name" alone gives an empty string.
std::string GameFile::saveMaker() const {
  const auto slash = saveFolder.find('/');
  return slash == std::string::npos ? std::string() : saveFolder.substr(0, slash);
}

std::string GameFile::saveName() const {
  const auto slash = saveFolder.find('/');
  return slash == std::string::npos ? saveFolder : saveFolder.substr(slash + 1);
}

GameFile GameFile::load(const std::filesystem::path& file) {
  // The path becomes the source that starts each error message.
  return fromJson(readContentFile(file, kMaxGameFileBytes, "a game file"), file.string());
}

GameFile GameFile::fromJson(const nlohmann::json& j, const std::string& source) {
  if (!j.is_object()) throw BankError(source + ": not a JSON object");
  // First, so that a misspelt name is reported as itself rather than as the field it missed.
  for (const auto& item : j.items()) {
    if (!knownFields().contains(item.key())) fail(source, item.key(), "unexpected");
  }
  GameFile game;
  game.name = readLine(j, "name", kMaxNameLength, source);
  game.description = readLine(j, "description", kMaxDescriptionLength, source);
  game.saveFolder = readSaveFolder(j, source);
  // Rows are made before any reader runs, since the readers below write to questions[n - 1]
  // without checking the size.
  game.questions.resize(kQuestionCount);
  for (int n = 1; n <= kQuestionCount; ++n) {
    QuestionParams& row = game.questions[n - 1];
    row.number = n;
    // The default goes in before readAnswerFontSizes, which would otherwise have its values
    // overwritten.
    row.answerFontSizes.fill(kAnswerFontSize);
  }
  forEachQuestion(j, "rightAnswers", source, [&](int n, const nlohmann::json& value) {
    if (!value.is_number_integer() || value.get<long long>() < 1 ||
        value.get<long long>() > kAnswersPerQuestion) {
      fail(source, "rightAnswers",
           "question " + std::to_string(n) + "'s is not an answer number 1 to " +
               std::to_string(kAnswersPerQuestion));
    }
    game.questions[n - 1].rightAnswer = value.get<int>();
  });
  forEachQuestion(j, "photos", source, [&](int n, const nlohmann::json& value) {
    if (!value.is_string() || !isPlainName(value.get<std::string>())) {
      fail(source, "photos",
           "question " + std::to_string(n) +
               "'s is not a plain file name (letters, digits, '-', '_', '.'; no folder)");
    }
    game.questions[n - 1].photo = value.get<std::string>();
  });
  // Flags start false in QuestionParams, so only listed questions need a write; questionSet has
  // already held the numbers to the range that n - 1 needs.
  for (const int n : questionSet(j, "dropsTitleAt", source)) {
    game.questions[n - 1].dropsTitleAtEntry = true;
  }
  for (const int n : questionSet(j, "dropsResultAt", source)) {
    game.questions[n - 1].dropsResultAtEntry = true;
  }
  for (const int n : questionSet(j, "preloadsAdvertsAt", source)) {
    game.questions[n - 1].preloadsAdverts = true;
  }
  for (const int n : questionSet(j, "advertBreaksAfter", source)) {
    game.questions[n - 1].advertBreakAfter = true;
  }
  readAnswerFontSizes(j, source, game.questions);
  return game;
}

}  // namespace content
