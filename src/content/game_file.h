#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/question_params.h"

namespace content {

// What makes a game folder's game its own, from its game.json: its name and description, the
// folder its saved data goes in and the per-question table. A file that loads is complete and
// every value in range; BankError (one line naming the file and the field) otherwise.
struct GameFile {
  std::string name;         // the window's and the page's title
  std::string description;  // a sentence or two: the page's and the installed app's listing
  std::string saveFolder;   // "Name" or "Maker/Name", under the platform's preference folder
  std::vector<QuestionParams> questions;  // question n at n - 1

  // Throws std::out_of_range outside 1..kQuestionCount.
  const QuestionParams& question(int n) const;
  // The maker and the game's own folder: "" and saveFolder when it has one part.
  std::string saveMaker() const;
  std::string saveName() const;

  static GameFile load(const std::filesystem::path& file);
  static GameFile fromJson(const nlohmann::json& j, const std::string& source);
};

// A real game.json is a few kilobytes.
inline constexpr std::size_t kMaxGameFileBytes = 64 * 1024;
inline constexpr const char* kGameFileName = "game.json";

}  // namespace content
