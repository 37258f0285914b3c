#include "platform/sdl/services/runtime_services.h"

#include <iostream>
#include <memory>
#include <random>

#include "platform/desktop/desktop_ad_network.h"
#include "platform/sdl/render/video_setup.h"
#include "platform/sdl/services/platform_services.h"

namespace platform::sdl {

namespace {

std::uint64_t seedFor(const LaunchOptions& options) {
  if (options.seed) return *options.seed;
  std::random_device device;
  return (std::uint64_t{device()} << 32) | device();
}

std::function<std::unique_ptr<AdNetwork>(const std::string&)> adNetworks(
    Engine& engine, bool demoAds, const GameDescription& game) {
  return [&engine, demoAds, shown = game.shownAdNetwork,
          font = game.placeholderFont](const std::string& name) {
    std::function<void()> placeholder;
    // Only one network's adverts are ever shown, so only it gets the stand-in advert.
    if (demoAds && name == shown) {
      placeholder = [&engine, font] { showPlaceholderAdvert(engine.stage, font); };
    }
    return std::make_unique<DesktopAdNetwork>(name, engine.trace, std::move(placeholder));
  };
}

}  // namespace

RuntimeServices::RuntimeServices(Engine& engine, const GameDescription& game,
                                 const LaunchOptions& options, PixelSize screen,
                                 const std::filesystem::path& assetDir,
                                 const std::filesystem::path& dataDir)
    : audio_(makePlatformAudio(assetDir, {.reservedChannels = game.reservedChannels,
                                          .openDevice = !headless(options),
                                          // The device and the decodes wait until the title is
                                          // shown (the title plays nothing before its first touch;
                                          // a browser plays nothing before it anyway), and a sound
                                          // played sooner is decoded then.
                                          .openLater = true})),
      tracedAudio_(*audio_, engine.trace),
      boxes_(boxStoreIn(dataDir)),
      tracedBoxes_(*boxes_, engine.trace),
      system_(screen, options.platformName, options.platformVersion, std::cout,
              options.script ? UrlOpening::traceOnly : UrlOpening::system),
      tracedSystem_(system_, engine.trace),
      random_(seedFor(options)),
      services_{tracedAudio_, tracedBoxes_, tracedSystem_, random_,
                adNetworks(engine, options.demoAds, game)} {}

}  // namespace platform::sdl
