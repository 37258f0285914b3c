#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/game_file.h"

// The scripted runs that `--check` plays through a folder's game: one for its contact sheet, one
// measuring how its texts stand out from their art.
namespace app {

// The script that plays the folder's game once through for its contact sheet, leaving in
// `shots`, in order, the pictures that `sheetShots` names: the title, each question with its
// hint, a result screen, the final panel and the review panel.
std::string sheetScript(const content::GameFile& game, const std::filesystem::path& shots);
std::vector<std::filesystem::path> sheetShots(const std::filesystem::path& shots);

// The script that plays the folder's game once through, measuring in `reports` how every
// text stands out from the art it lies on: each question whose photo and answer sizes no
// earlier one had, with its hint; a result with praise and one with consolation; the final
// panel and the review panel. Questions that share those share every picture under a text.
std::string contrastScript(const content::GameFile& game, const std::filesystem::path& reports);
// One line per text the run measured below the legible contrast: "PICTURE: key "KEY" ...",
// or the text itself where it is not the bank's.
std::vector<std::string> contrastProblems(const content::GameFile& game,
                                          const std::filesystem::path& folder,
                                          const std::filesystem::path& reports);

}  // namespace app
