/*
 * Loads the game's texts and serves them by key. fromJson walks the expected keys from bankKeys,
 * passing each text through checkedText, then looks for keys left over in the file, and only then
 * builds the bank. The lookups by question number make the same keys again and go through text.
 */
#include "content/question_bank.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "content/bank_error.h"
#include "content/bank_file.h"
#include "content/number_word.h"
#include "content/text_caps.h"

namespace content {
namespace {

[[noreturn]] void fail(const std::string& source, const std::string& key,
                       const std::string& problem) {
  throw BankError(source + ": key " + quotedKey(key) + ": " + problem);
}

// True for an empty string too, so checkedText needs no separate test for one.
bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

bool hasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

// The screen each text goes on has room for so much of it.
std::size_t lengthCapOf(const std::string& key) {
  // Relies on the key shapes of number_word.h: "one_hint", "one_answer_2", and a bare "one" or
  // "twenty_one" for the question, which falls through to the last cap.
  if (key.ends_with("_hint")) return kMaxHintLength;
  if (key.find("_answer_") != std::string::npos) return kMaxAnswerLength;
  return kMaxQuestionLength;
}

// Returns the text at key, or throws naming the first rule it breaks.
std::string checkedText(const nlohmann::json& j, const std::string& key,
                        const std::string& source) {
  const auto it = j.find(key);
  if (it == j.end()) fail(source, key, "missing");
  if (!it->is_string()) fail(source, key, "not a string");
  const auto& text = it->get_ref<const std::string&>();
  if (isBlank(text)) fail(source, key, "empty");
  // Line breaks are control characters as well; testing them first gives them the more exact
  // message.
  if (text.find_first_of("\r\n") != std::string::npos) fail(source, key, "contains a line break");
  // Tabs and other control bytes would draw as boxes or cut the text short.
  if (hasControlCharacter(text)) fail(source, key, "contains a control character");
  if (const auto broken = capBroken(text, lengthCapOf(key))) fail(source, key, *broken);
  return text;
}

}  // namespace

QuestionBank QuestionBank::load(const std::filesystem::path& file) {
  return fromJson(readBankFile(file), file.string());
}

QuestionBank QuestionBank::fromJson(const nlohmann::json& j, const std::string& source) {
  if (!j.is_object()) throw BankError(source + ": not a JSON object");
  std::map<std::string, std::string> texts;
  for (const auto& key : bankKeys()) texts.emplace(key, checkedText(j, key, source));
  // Each expected key is in texts by now, so a key not found there is a surplus one. Running this
  // second means a misspelt key is reported as the missing one it should have been.
  for (const auto& item : j.items()) {
    if (!texts.contains(item.key())) fail(source, item.key(), "unexpected key");
  }
  return QuestionBank(std::move(texts));
}

// Private, so a bank is built through fromJson, after the checks.
QuestionBank::QuestionBank(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}

// The reference points into the bank's own map and must not outlive the bank.
const std::string& QuestionBank::text(const std::string& key) const {
  const auto it = texts_.find(key);
  if (it == texts_.end()) throw std::out_of_range("the question bank has no key " + quotedKey(key));
  return it->second;
}

const std::string& QuestionBank::question(int n) const {
  return text(questionKey(n));
}

const std::string& QuestionBank::answer(int n, int k) const {
  return text(answerKey(n, k));
}

const std::string& QuestionBank::hint(int n) const {
  return text(hintKey(n));
}

}  // namespace content
