#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace content {

// The game's texts: for each question, the question, its four answers and its hint, keyed as
// number_word.h describes. A bank that loads is complete: every key present, every text a
// non-empty single line within the caps of text_caps.h, nothing else in
// the file.
class QuestionBank {
 public:
  // Throws BankError for a file that cannot be read, is not JSON or breaks the rules above.
  static QuestionBank load(const std::filesystem::path& file);
  // Same checks on parsed JSON; source names it in error messages.
  static QuestionBank fromJson(const nlohmann::json& j, const std::string& source);

  // Throws std::out_of_range for a key the bank does not have.
  const std::string& text(const std::string& key) const;
  const std::string& question(int n) const;
  const std::string& answer(int n, int k) const;
  const std::string& hint(int n) const;

 private:
  explicit QuestionBank(std::map<std::string, std::string> texts);

  std::map<std::string, std::string> texts_;
};

}  // namespace content
