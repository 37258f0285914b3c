/*
 * Builds the services the game is given and ties them to the engine. Audio, boxes and system are
 * each wrapped in a traced counterpart that writes to the engine's trace, and it is the wrappers
 * that go into the bundle; the random source goes in bare.
 */
#include "platform/sdl/runtime_services.h"

#include <iostream>
#include <memory>
#include <random>

#include "platform/desktop/desktop_ad_network.h"

namespace platform::sdl {

namespace {

std::uint64_t seedFor(const LaunchOptions& options) {
  if (options.seed) return *options.seed;
  std::random_device device;
  // One 32-bit draw fills the upper half and the other the lower: 1 and 2 give 4294967298.
  // Widening comes before the shift, which a 32-bit value could not take.
  return (std::uint64_t{device()} << 32) | device();
}

std::function<std::unique_ptr<AdNetwork>(const std::string&)> adNetworks(Engine& engine,
                                                                         bool demoAds) {
  // The engine is held by reference, so it must outlive this factory and the placeholders made
  // from it.
  return [&engine, demoAds](const std::string& name) {
    std::function<void()> placeholder;
    // Only the main video network is ever shown, so only it gets the stand-in advert.
    if (demoAds && name == "video") {
      placeholder = [&engine] { showPlaceholderAdvert(engine.stage); };
    }
    return std::make_unique<DesktopAdNetwork>(name, engine.trace, std::move(placeholder));
  };
}

}  // namespace

RuntimeServices::RuntimeServices(Engine& engine, const LaunchOptions& options, PixelSize screen,
                                 const std::filesystem::path& assetDir,
                                 const std::filesystem::path& dataDir)
    : audio_(assetDir),
      tracedAudio_(audio_, engine.trace),
      boxes_(dataDir),
      tracedBoxes_(boxes_, engine.trace),
      system_(screen, options.platformName, options.platformVersion, std::cout),
      tracedSystem_(system_, engine.trace),
      random_(seedFor(options)),
      services_{tracedAudio_, tracedBoxes_, tracedSystem_, random_,
                adNetworks(engine, options.demoAds)} {}

}  // namespace platform::sdl
