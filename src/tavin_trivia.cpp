#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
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

  // On the heap: in a page the run outlives this call, which is left without unwinding, and
  // the engine keeps calling into both.
  struct Parts {
    app::Application application;
    platform::sdl::Game game;
  };
  auto parts = std::make_unique<Parts>(
      Parts{app::Application(scenes::registerScenes, std::move(*gameFile)), {}});
  app::Application& application = parts->application;
  parts->game = {description, app::configureDisplay,
                 [&application](platform::Engine& engine, platform::Services& services,
                                const platform::LaunchOptions& options) {
                   return application.start(engine, services, options, std::cerr);
                 },
                 [&application] { application.stop(); }};
  return platform::sdl::run(options, parts->game);
}

// Plays the folder's game once through on a phone-sized screen, in a scratch folder of its
// own, and lays the screens it saved out on one sheet.
bool writeSheet(const content::GameFile& game, const std::filesystem::path& folder,
                const std::filesystem::path& sheet) {
  std::string scratch = (std::filesystem::temp_directory_path() / "tavin-sheet-XXXXXX").string();
  if (!mkdtemp(scratch.data())) {
    std::cerr << "cannot make a scratch folder for the contact sheet\n";
    return false;
  }
  const std::filesystem::path work = scratch;
  platform::LaunchOptions options;
  options.assets = folder.string();
  options.script = (work / "sheet.script").string();
  options.dataDir = (work / "data").string();
  options.size = {450, 800};
  std::ofstream(*options.script) << app::sheetScript(game, work);
  const bool written = play(options) == 0 && platform::sdl::writeContactSheet(
                                                 app::sheetShots(work), 9, 2, sheet, std::cerr);
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return written;
}

// One line per problem on standard output; 0 when there is none, 1 when there are.
int check(const platform::LaunchOptions& options) {
  const std::filesystem::path folder = *options.assets;
  const platform::sdl::FontLibrary fonts(app::gameDescription().fonts);
  const std::vector<std::string> problems = app::checkGameFolder(folder, fonts);
  for (const auto& line : problems) std::cout << line << '\n';
  if (options.sheet) {
    // Drawn even when texts misfit, to show them; a folder that cannot start has no sheet.
    std::optional<content::GameFile> game = app::Application::loadGame(folder, std::cerr);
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
