#include <iostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/config.h"
#include "app/game_description.h"
#include "platform/run/launch_options.h"
#include "platform/sdl/start/sdl_runtime.h"
#include "scenes/scene_registry.h"

int main(int argc, char* argv[]) {
  const platform::GameDescription description = app::gameDescription();
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::ParsedOptions parsed = platform::parseLaunchOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << description.command << ": " << parsed.error << '\n'
              << platform::launchUsage(description.command);
    return 2;
  }
  if (!parsed.options.assets) parsed.options.assets = TAVIN_ASSET_DIR;

  app::Application application(scenes::registerScenes);
  platform::sdl::Game game{description, app::configureDisplay,
                           [&application](platform::Engine& engine, platform::Services& services,
                                          const platform::LaunchOptions& options) {
                             return application.start(engine, services, options, std::cerr);
                           },
                           [&application] { application.stop(); }};
  return platform::sdl::run(parsed.options, game);
}
