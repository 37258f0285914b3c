#include "platform/sdl/services/sdl_system.h"

#include <SDL.h>

#include <iostream>
#include <utility>

#include "platform/sdl/services/platform_services.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

namespace platform::sdl {

namespace {

std::string osRelease() {
#if defined(__unix__) || defined(__APPLE__)
  utsname name{};
  if (uname(&name) == 0) return name.release;
#endif
  return {};
}

}  // namespace

SdlSystem::SdlSystem(PixelSize pixelSize, std::optional<std::string> platformName,
                     std::optional<std::string> platformVersion, std::ostream& console,
                     UrlOpening urls)
    : pixelSize_(pixelSize),
      platformName_(std::move(platformName)),
      platformVersion_(std::move(platformVersion)),
      console_(console),
      urls_(urls) {}

// Neither a desktop window nor a page has a status bar or system bars to hide. On the phones
// SDL hides them, sticky immersive on Android, only for a window made fullscreen: a phone's
// build must make its window so (this one's are resizable windows).
void SdlSystem::hideStatusBar() {}
void SdlSystem::setImmersiveSticky() {}

std::string SdlSystem::platformName() const {
  return platformName_ ? *platformName_ : std::string(SDL_GetPlatform());
}

std::string SdlSystem::platformVersion() const {
  return platformVersion_ ? *platformVersion_ : osRelease();
}

void SdlSystem::openUrl(const std::string& url) {
  if (urls_ == UrlOpening::traceOnly) return;
  if (!openInBrowser(url)) {
    std::cerr << "cannot open URL " << url << ": " << SDL_GetError() << '\n';
  }
}

void SdlSystem::print(const std::string& line) {
  console_ << line << '\n' << std::flush;
  if (!console_) consoleLost_ = true;
}

}  // namespace platform::sdl
