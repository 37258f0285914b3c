#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/game_file.h"
#include "content/question_bank.h"
#include "platform/display/font_metrics.h"

namespace app {

// A game folder checked without playing it: game.json, the settings and the bank load; every
// bank text fits its place (content/fit_check.h); every picture the game shows is there at
// both scales, readable, of the format its name says, its "@2x" file twice its size and its
// shape that of its box; both sounds are there. One line per problem, naming the file and the
// key or field: nothing when the folder is fit to play.
std::vector<std::string> checkGameFolder(const std::filesystem::path& folder,
                                         const platform::FontMetrics& metrics);

// The bank's misfits alone, as start-up warns of them: "FILE: key "KEY": what does not fit".
std::vector<std::string> bankWarnings(const content::QuestionBank& bank,
                                      const content::GameFile& game,
                                      const platform::FontMetrics& metrics,
                                      const std::string& bankFile);
// The same for question n's texts alone.
std::vector<std::string> questionWarnings(const content::QuestionBank& bank,
                                          const content::GameFile& game,
                                          const platform::FontMetrics& metrics,
                                          const std::string& bankFile, int n);

// One picture the game shows and the box it is drawn in: a full-screen picture covers
// screens from the base's shape to the tallest's.
struct ArtPiece {
  std::string file;
  double width = 0;  // 0 for a full-screen picture
  double height = 0;
};
// Every picture, the folder's question photos among them (each once).
std::vector<ArtPiece> artTable(const content::GameFile& game);

// Every file of the folder the game reads, by name: game.json, the settings, the bank, the
// sounds and each picture at both scales. A contact sheet must never be written over one.
std::vector<std::string> gameFileNames(const content::GameFile& game);

}  // namespace app
