#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/check_scripts.h"
#include "app/config.h"
#include "app/game_check.h"
#include "app/game_description.h"
#include "platform/run/launch_options.h"
#include "platform/sdl/render/contact_sheet.h"
#include "platform/sdl/start/sdl_runtime.h"
#include "platform/sdl/text/font_library.h"
#include "scenes/scene_registry.h"

namespace {

// Plays the game in options.assets: in a window, or a script's run.
int play(const platform::LaunchOptions& options) {
  // The game file names the window and the data folder, so it is read before either exists.
  std::optional<content::GameFile> gameFile =
      app::Application::loadGame(*options.assets, std::cerr);
  if (!gameFile) return 2;
  const platform::GameDescription description = app::gameDescription(*gameFile);

  // On the heap, and freed only when the run comes back: in a page the run outlives this call,
  // which the runtime leaves by throwing through it (with WebAssembly exceptions that unwinds,
  // running destructors), and the engine keeps calling into both.
  struct Parts {
    app::Application application;
    platform::sdl::Game game;
  };
  auto* parts = new Parts{app::Application(scenes::registerScenes, std::move(*gameFile)), {}};
  app::Application& application = parts->application;
  parts->game = {description, app::configureDisplay,
                 [&application](platform::Engine& engine, platform::Services& services,
                                const platform::LaunchOptions& options) {
                   return application.startPart(engine, services, options, std::cerr);
                 },
                 [&application] { application.stop(); }};
  const int status = platform::sdl::run(options, parts->game);
  delete parts;
  return status;
}

// A scratch folder of its own, removed when done; empty if none can be made.
struct Scratch {
  Scratch() {
    std::string name = (std::filesystem::temp_directory_path() / "tavin-check-XXXXXX").string();
    if (mkdtemp(name.data())) path = name;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

// Plays the script made for `work` against the folder's game on the smallest phone screen the
// screens are checked at, offscreen, saving in `work`.
bool playScript(const std::filesystem::path& folder, const std::filesystem::path& work,
                const std::string& script) {
  platform::LaunchOptions options;
  options.assets = folder.string();
  options.script = (work / "check.script").string();
  options.dataDir = (work / "data").string();
  options.size = {450, 800};
  std::ofstream(*options.script) << script;
  // The game's console lines are not the check's: standard output carries only its problems.
  std::ostringstream console;
  std::streambuf* const kept = std::cout.rdbuf(console.rdbuf());
  const int status = play(options);
  std::cout.rdbuf(kept);
  return status == 0;
}

// Plays the folder's game once through and lays the screens it saved out on one sheet.
bool writeSheet(const content::GameFile& game, const std::filesystem::path& folder,
                const std::filesystem::path& sheet) {
  const Scratch work;
  if (work.path.empty()) {
    std::cerr << "cannot make a scratch folder for the contact sheet\n";
    return false;
  }
  return playScript(folder, work.path, app::sheetScript(game, work.path)) &&
         platform::sdl::writeContactSheet(app::sheetShots(work.path), 9, 2, sheet, std::cerr);
}

// How every text stands out from the art it lies on, measured on the screens as drawn.
std::vector<std::string> contrastProblems(const content::GameFile& game,
                                          const std::filesystem::path& folder) {
  const Scratch work;
  if (work.path.empty() || !playScript(folder, work.path, app::contrastScript(game, work.path))) {
    return {folder.string() + ": the game could not be played to measure its texts' contrast"};
  }
  return app::contrastProblems(game, folder, work.path);
}

// Whether `sheet` names a file of the folder's game (a slip of the command line, which would
// leave the folder without it).
bool isGameFile(const std::filesystem::path& folder, const std::filesystem::path& sheet) {
  std::ostringstream unused;  // the check itself reports a game.json it cannot load
  const auto game = app::Application::loadGame(folder, unused);
  if (!game) return false;  // no sheet is written for a folder that cannot start
  std::error_code ignored;
  const auto target = std::filesystem::weakly_canonical(sheet, ignored);
  for (const auto& name : app::gameFileNames(*game)) {
    if (std::filesystem::weakly_canonical(folder / name, ignored) == target) return true;
  }
  return false;
}

// One line per problem on standard output; 0 when there is none, 1 when there are. 2 when the
// sheet would write over a file of the game, or cannot be written and there is no problem.
int check(const platform::LaunchOptions& options) {
  const std::filesystem::path folder = *options.assets;
  if (options.sheet && isGameFile(folder, *options.sheet)) {
    std::cerr << app::gameDescription().command << ": --sheet " << *options.sheet
              << " is a file of the game in " << folder.string() << ": not written over\n";
    return 2;
  }
  const platform::sdl::FontLibrary fonts(app::gameDescription().fonts);
  std::vector<std::string> problems = app::checkGameFolder(folder, fonts);
  // Only a folder that is otherwise sound is played to measure its contrasts.
  std::optional<content::GameFile> game;
  if (problems.empty()) {
    game = app::Application::loadGame(folder, std::cerr);
    if (game) problems = contrastProblems(*game, folder);
  }
  for (const auto& line : problems) std::cout << line << '\n';
  if (options.sheet) {
    // Drawn even when texts misfit, to show them; a folder that cannot start has no sheet.
    if (!game) game = app::Application::loadGame(folder, std::cerr);
    if (!game || !writeSheet(*game, folder, *options.sheet)) {
      std::cerr << app::gameDescription().command << ": no contact sheet written\n";
      return problems.empty() ? 2 : 1;
    }
  }
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string command = app::gameDescription().command;
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::ParsedOptions parsed = platform::parseLaunchOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << command << ": " << parsed.error << '\n' << platform::launchUsage(command);
    return 2;
  }
  if (!parsed.options.assets) parsed.options.assets = TAVIN_ASSET_DIR;
  return parsed.options.check ? check(parsed.options) : play(parsed.options);
}
