/*
 * Checks a game's folder and gathers a line for each problem found, carrying on past a bad file
 * where it can. The game file, the bank and the settings are loaded first; the game file then says
 * which photos to look at, and together with the bank which texts to measure. One table of
 * pictures serves both the check and the list of the folder's file names, so a picture added to it
 * reaches both. The warnings for one question and for the whole bank go through the same
 * formatting, so they read alike.
 */
#include "app/game_check.h"

#include <cmath>
#include <set>
#include <sstream>
#include <utility>

#include "app/settings.h"
#include "content/bank_error.h"
#include "content/bank_file.h"
#include "content/fit_check.h"
#include "content/number_word.h"
#include "content/text_room.h"
#include "platform/files/bounded_read.h"
#include "platform/files/hi_res_name.h"
#include "platform/files/image_caps.h"
#include "platform/files/image_size.h"
#include "platform/files/sound_file.h"

namespace app {
namespace {

// How far a picture's shape may stray from its box's before it is drawn visibly squashed (the
// review button's picture serves a 420 x 100 box and a 350 x 70 one).
constexpr double kShapeTolerance = 1.25;

// Extensions match in all lower or all upper case, so "a.Png" is refused, and so is a name without
// a dot.
bool namesFormat(const std::string& file, platform::ImageFormat format) {
  const auto dot = file.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
  if (format == platform::ImageFormat::png) return ext == "png" || ext == "PNG";
  return ext == "jpg" || ext == "jpeg" || ext == "JPG" || ext == "JPEG";
}

// Three significant digits, for messages: 800 by 1200 gives 0.667.
std::string ratio(double width, double height) {
  std::ostringstream out;
  out.precision(3);
  out << width / height;
  return out.str();
}

// The picture's size, or a problem line.
std::optional<platform::ImageSize> readPicture(const std::filesystem::path& file,
                                               std::vector<std::string>& problems) {
  // The size limit applies while reading, so an oversized file ends here, before its contents are
  // looked at.
  const auto read = platform::readBoundedFile(file, platform::kMaxImageBytes);
  if (read.problem != platform::ReadProblem::none) {
    problems.push_back(file.string() + ": " +
                       platform::describe(read.problem, platform::kMaxImageBytes));
    return std::nullopt;
  }
  const auto size = platform::declaredImageSize(read.bytes);
  if (!size) {
    problems.push_back(file.string() + ": not a PNG or JPEG picture that can be drawn");
    return std::nullopt;
  }
  // Needs the declared size, so it comes after the header has been understood.
  if (const auto refused = platform::imageRefusal(read.bytes, *size)) {
    problems.push_back(file.string() + ": " + *refused);
    return std::nullopt;
  }
  // From here on a problem is noted but the size is still returned, so the caller's checks of
  // scale and shape go on.
  if (size->format == platform::ImageFormat::jpeg && !platform::jpegEnds(read.bytes)) {
    problems.push_back(file.string() + ": a JPEG picture cut short (no end after its data)");
  }
  if (!namesFormat(file.filename().string(), size->format)) {
    problems.push_back(file.string() + ": a " +
                       (size->format == platform::ImageFormat::png ? "PNG" : "JPEG") +
                       " picture under another format's name");
  }
  return size;
}

// Both pictures are read before either is judged, so a folder lacking both gets two lines in one
// run.
void checkPicture(const std::filesystem::path& folder, const ArtPiece& piece,
                  std::vector<std::string>& problems) {
  const auto plain = readPicture(folder / piece.file, problems);
  const std::string hiRes = platform::hiResName(piece.file);
  const auto doubled = readPicture(folder / hiRes, problems);
  // Each side may be one pixel off the double, which leaves room for rounding: a plain width of
  // 401 accepts 801 to 803.
  if (plain && doubled &&
      (std::abs(doubled->width - 2 * plain->width) > 1 ||
       std::abs(doubled->height - 2 * plain->height) > 1)) {
    problems.push_back((folder / hiRes).string() + ": " + std::to_string(doubled->width) + " x " +
                       std::to_string(doubled->height) + ", not twice " + piece.file + "'s " +
                       std::to_string(plain->width) + " x " + std::to_string(plain->height));
  }
  // The shape is judged on the plain picture alone, so a missing or bad double does not stop it.
  if (!plain) return;
  const double shape = static_cast<double>(plain->width) / static_cast<double>(plain->height);
  // A piece with a box has one right shape, so both limits start equal. For a full-screen piece,
  // whose sizes are 0, this quotient means nothing and is replaced just below.
  double widest = piece.width / piece.height, narrowest = widest;
  if (piece.width == 0) {  // full screen: from the base's shape to the tallest screen's
    widest = content::kTightestArea.width / content::kTightestArea.height;
    narrowest = content::kTallestArea.width / content::kTallestArea.height;
  }
  // A 700 x 100 box has the shape 7, so pictures from 7 / 1.25 = 5.6 to 7 x 1.25 = 8.75 pass. For
  // a full-screen piece the tolerance is added outside the whole range of screen shapes.
  if (shape > widest * kShapeTolerance || shape < narrowest / kShapeTolerance) {
    const std::string box = piece.width == 0
                                ? "the screen's"
                                : "its " + std::to_string(std::lround(piece.width)) + " x " +
                                      std::to_string(std::lround(piece.height)) + " box's";
    problems.push_back((folder / piece.file).string() + ": " + std::to_string(plain->width) +
                       " x " + std::to_string(plain->height) + ", width to height " +
                       ratio(plain->width, plain->height) + ", far from " + box + " " +
                       (piece.width == 0
                            ? ratio(content::kTallestArea.width, content::kTallestArea.height) +
                                  " to " +
                                  ratio(content::kTightestArea.width, content::kTightestArea.height)
                            : ratio(piece.width, piece.height)));
  }
}

}  // namespace

// The sizes are the box a picture is drawn in, not its pixels; 0 by 0 stands for the full screen,
// which is how the questions' photos are entered.
std::vector<ArtPiece> artTable(const content::GameFile& game) {
  std::vector<ArtPiece> pieces = {
      {"startPage.png", 0, 0},    {"title.png", 0, 0},     {"env1.jpg", 0, 0},
      {"tavin5.jpg", 0, 0},       {"start.png", 400, 100}, {"review-button.png", 420, 100},
      {"template.png", 700, 100}, {"hints.png", 100, 100}, {"next1.png", 420, 130},
  };
  // Seeded with the fixed pictures, so a photo that is also one of them, such as env1.jpg, is not
  // entered twice; nor is a photo that several questions share.
  std::set<std::string> seen;
  for (const auto& piece : pieces) seen.insert(piece.file);
  for (const auto& row : game.questions) {
    if (seen.insert(row.photo).second) pieces.push_back({row.photo, 0, 0});
  }
  return pieces;
}

// Each picture is followed by the name of its double-size version, since checkPicture demands
// both.
std::vector<std::string> gameFileNames(const content::GameFile& game) {
  std::vector<std::string> names{content::kGameFileName, "settings.json", "questions.json",
                                 "click.mp3", "cheers.mp3"};
  for (const auto& piece : artTable(game)) {
    names.push_back(piece.file);
    names.push_back(platform::hiResName(piece.file));
  }
  return names;
}

namespace {

std::vector<std::string> warningLines(const std::vector<content::Misfit>& misfits,
                                      const std::string& bankFile) {
  std::vector<std::string> lines;
  for (const auto& misfit : misfits) {
    lines.push_back(bankFile + ": key " + content::quotedKey(misfit.key) + ": " + misfit.problem);
  }
  return lines;
}

}  // namespace

// Takes one question at a time so that a caller can spread the measuring over separate jobs, as
// the launch does after its first frame.
std::vector<std::string> questionWarnings(const content::QuestionBank& bank,
                                          const content::GameFile& game,
                                          const platform::FontMetrics& metrics,
                                          const std::string& bankFile, int n) {
  return warningLines(content::questionMisfits(bank, game, metrics, n), bankFile);
}

std::vector<std::string> bankWarnings(const content::QuestionBank& bank,
                                      const content::GameFile& game,
                                      const platform::FontMetrics& metrics,
                                      const std::string& bankFile) {
  return warningLines(content::bankMisfits(bank, game, metrics), bankFile);
}

std::vector<std::string> checkGameFolder(const std::filesystem::path& folder,
                                         const platform::FontMetrics& metrics) {
  std::vector<std::string> problems;
  std::optional<content::GameFile> game;
  std::optional<content::QuestionBank> bank;
  const auto bankFile = folder / "questions.json";
  // Three separate try blocks, so that a fault in one file does not hide faults in the other two.
  try {
    game = content::GameFile::load(folder / content::kGameFileName);
  } catch (const content::BankError& e) {
    problems.push_back(e.what());
  }
  try {
    bank = content::QuestionBank::load(bankFile);
  } catch (const content::BankError& e) {
    problems.push_back(e.what());
  }
  try {
    // The loaded settings are dropped; what counts here is whether loading throws.
    loadSettings(folder / "settings.json");
  } catch (const SettingsError& e) {
    problems.push_back(e.what());
  }
  // Without the game file the photos and the answer sizes are unknown, so the check ends with what
  // the three loads reported.
  if (!game) return problems;
  // A bad bank skips the measuring of texts alone; the pictures and sounds are still checked.
  if (bank) {
    for (auto& line : bankWarnings(*bank, *game, metrics, bankFile.string())) {
      problems.push_back(std::move(line));
    }
  }
  for (const auto& piece : artTable(*game)) checkPicture(folder, piece, problems);
  // Held to what the game's sound loads, which a check's scripted run (no sound device) skips.
  for (const char* sound : {"click.mp3", "cheers.mp3"}) {
    const auto read = platform::readSoundFile(folder / sound, /*checkLength=*/true);
    if (read.problem) problems.push_back((folder / sound).string() + ": " + *read.problem);
  }
  return problems;
}

}  // namespace app
