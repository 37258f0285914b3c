/*
 * Writes, as text, the scripts that play a game from the title to its last panels, and turns the
 * measurements one of them leaves behind into problem lines. The scripts are not run here: the
 * contrast run must have finished before its reports are read. Each script shares its file names
 * with whoever reads the results, through sheetShots for the pictures and through
 * measuredQuestions, questionReport and kScreenReports for the reports. The contrast script and
 * the reading of its reports must therefore be given the same game and reports folder.
 */
#include "app/check_scripts.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <utility>

#include "content/bank_file.h"
#include "content/number_word.h"
#include "platform/sdl/render/text_contrast.h"

namespace app {

// The title takes index 0, so question n's picture sits at index n; the three panels follow the
// last question. sheetScript relies on these positions.
std::vector<std::filesystem::path> sheetShots(const std::filesystem::path& shots) {
  std::vector<std::filesystem::path> files{shots / "title.png"};
  for (int n = 1; n <= content::kQuestionCount; ++n) {
    files.push_back(shots / ("question" + std::to_string(n) + ".png"));
  }
  for (const char* name : {"result.png", "final.png", "review.png"}) files.push_back(shots / name);
  return files;
}

// Every question with its hint spent, answered right; the first result screen once its
// button has slid in; the last question's result leads to the final panels.
std::string sheetScript(const content::GameFile& game, const std::filesystem::path& shots) {
  const auto files = sheetShots(shots);
  // After the title and the questions, in sheetShots' order.
  const std::string resultShot = files[content::kQuestionCount + 1].string();
  const std::string finalShot = files[content::kQuestionCount + 2].string();
  const std::string reviewShot = files[content::kQuestionCount + 3].string();
  std::ostringstream script;
  script << "wait 500\nscreenshot " << files[0].string() << "\ntap start\nwait 400\n";
  for (int n = 1; n <= content::kQuestionCount; ++n) {
    script << "tap hint\nwait 100\nscreenshot " << files[n].string() << "\n";
    script << "tap answer" << game.question(n).rightAnswer << "\nwait 1100\n";
    if (n == 1) script << "screenshot " << resultShot << "\n";
    // The result screen's button also goes by the name answer1, so this tap moves on from the
    // result, whatever the right answer was.
    script << "tap answer1\nwait 600\n";
  }
  // The final panel is pictured before "tap no", which brings up the review panel.
  script << "wait 3500\nscreenshot " << finalShot << "\ntap no\nwait 100\n";
  script << "screenshot " << reviewShot << "\n";
  return script.str();
}

namespace {

// The questions whose screens differ in what lies under their texts.
std::vector<int> measuredQuestions(const content::GameFile& game) {
  // The key is the photo with the answer sizes, and insert succeeds for its first appearance
  // alone. If questions 1 and 3 share both, 1 is measured and 3 is left out.
  std::set<std::pair<std::string, std::array<int, content::kAnswersPerQuestion>>> seen;
  std::vector<int> numbers;
  for (int n = 1; n <= content::kQuestionCount; ++n) {
    const auto& row = game.question(n);
    if (seen.insert({row.photo, row.answerFontSizes}).second) numbers.push_back(n);
  }
  return numbers;
}

std::filesystem::path questionReport(const std::filesystem::path& reports, int n) {
  return reports / ("question" + std::to_string(n) + ".tsv");
}

// contrastScript picks these by index: 0 after question 1, 1 after question 2, then 2 and 3 for
// the closing panels. Reordering them would put measurements under the wrong names.
constexpr const char* kScreenReports[] = {"result.tsv", "consolation.tsv", "final.tsv",
                                          "review.tsv"};

// The bank's key for a question screen's text, or "".
std::string bankKeyOf(const std::string& name, int n) {
  if (name == "question") return content::questionKey(n);
  if (name == "myTextHints") return content::hintKey(n);
  for (int k = 1; k <= content::kAnswersPerQuestion; ++k) {
    if (name == "answer" + std::to_string(k) + "Text") return content::answerKey(n, k);
  }
  return "";
}

}  // namespace

// Questions that are not measured are still answered, since that is how the script reaches the
// later ones; just their hint and measurement are left out.
std::string contrastScript(const content::GameFile& game, const std::filesystem::path& reports) {
  const std::vector<int> measured = measuredQuestions(game);
  std::ostringstream script;
  script << "wait 500\ntap start\nwait 400\n";
  for (int n = 1; n <= content::kQuestionCount; ++n) {
    const int right = game.question(n).rightAnswer;
    if (std::find(measured.begin(), measured.end(), n) != measured.end()) {
      script << "tap hint\nwait 100\ncontrast " << questionReport(reports, n).string() << "\n";
    }
    if (n == 2) {  // wrong: the consolation once "WRONG!" has given way to it
      // The answer after the right one, with the last wrapping round to 1, so it is wrong
      // whichever is right.
      script << "tap answer" << right % content::kAnswersPerQuestion + 1 << "\nwait 2200\n";
      script << "contrast " << (reports / kScreenReports[1]).string() << "\n";
    } else {
      script << "tap answer" << right << "\nwait 1100\n";
      if (n == 1) script << "contrast " << (reports / kScreenReports[0]).string() << "\n";
    }
    script << "tap answer1\nwait 600\n";
  }
  script << "wait 3500\ncontrast " << (reports / kScreenReports[2]).string() << "\n";
  script << "tap no\nwait 100\ncontrast " << (reports / kScreenReports[3]).string() << "\n";
  return script.str();
}

std::vector<std::string> contrastProblems(const content::GameFile& game,
                                          const std::filesystem::path& folder,
                                          const std::filesystem::path& reports) {
  std::vector<std::pair<std::filesystem::path, int>> files;
  for (int n : measuredQuestions(game)) files.emplace_back(questionReport(reports, n), n);
  // Number 0 marks a screen that belongs to no question, so its texts are quoted as they stand
  // instead of by key.
  for (const char* name : kScreenReports) files.emplace_back(reports / name, 0);
  std::vector<std::string> problems;
  std::set<std::string> seen;
  for (const auto& [file, n] : files) {
    std::ifstream in(file);
    // A missing report means the run stopped short of that screen; it counts as a problem, or an
    // unmeasured screen would pass.
    if (!in) {
      problems.push_back(file.string() + ": the screen was not reached to measure its texts");
      continue;
    }
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::string worst, name, picture, text;
      std::getline(fields, worst, '\t');
      std::getline(fields, name, '\t');
      std::getline(fields, picture, '\t');
      // The text is the last field and is read to the end of the line, so tabs inside it survive.
      std::getline(fields, text);
      // strtod gives 0 where there is no number, so a garbled line is reported instead of being
      // passed over.
      const double ratio = std::strtod(worst.c_str(), nullptr);
      if (ratio >= platform::sdl::kLegibleContrast) continue;
      const std::string key = n > 0 ? bankKeyOf(name, n) : "";
      // The precision of 2 stays set after defaultfloat, where it means two significant digits: a
      // ratio of 3.14159 prints as 3.14, a limit of 4.5 as 4.5.
      std::ostringstream out;
      out << (picture == "-" ? "a shape" : (folder / picture).string()) << ": "
          << (key.empty() ? "the text " + content::quotedKey(text)
                          : "key " + content::quotedKey(key))
          << " stands out " << std::fixed << std::setprecision(2) << ratio
          << ":1 from it, less than " << std::defaultfloat << platform::sdl::kLegibleContrast
          << ":1";
      // Identical lines from different reports are listed once, in the order first met.
      if (seen.insert(out.str()).second) problems.push_back(out.str());
    }
  }
  return problems;
}

}  // namespace app
