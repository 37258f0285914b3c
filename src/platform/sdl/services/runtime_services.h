#pragma once

// services/: what the game is handed as Services on SDL.
//   Asked: by start/, for the run's services and where its data folder is.
//   Owns: the sound, the box store, the system and the random source, each behind its
//   tracing decorator, and the placeholder adverts. What differs by platform is in
//   platform_services.h: the box store (files on the desktop, synced to IndexedDB in a page)
//   and whether the sound waits for the title.
//   Thread: the main thread only.

#include <filesystem>
#include <memory>

#include "platform/engine.h"
#include "platform/run/game_description.h"
#include "platform/run/launch_options.h"
#include "platform/sdl/audio/platform_audio.h"
#include "platform/sdl/services/sdl_system.h"
#include "platform/services/box_store.h"
#include "platform/services/random.h"
#include "platform/services/tracing_services.h"

namespace platform::sdl {

// The run's services, each behind its tracing decorator, for as long as the run lasts.
// A scripted run without a window opens no sound device: its sounds are only traced.
class RuntimeServices {
 public:
  RuntimeServices(Engine& engine, const GameDescription& game, const LaunchOptions& options,
                  PixelSize screen, const std::filesystem::path& assetDir,
                  const std::filesystem::path& dataDir);  // empty: no folder
  RuntimeServices(const RuntimeServices&) = delete;
  RuntimeServices& operator=(const RuntimeServices&) = delete;

  Services& services() { return services_; }
  PlatformAudio& audio() { return *audio_; }
  bool consoleLost() const { return system_.consoleLost(); }

 private:
  std::unique_ptr<PlatformAudio> audio_;
  TracingAudio tracedAudio_;
  std::unique_ptr<BoxStore> boxes_;
  TracingBoxStore tracedBoxes_;
  SdlSystem system_;
  TracingSystem tracedSystem_;
  SeededRandom random_;
  Services services_;
};

}  // namespace platform::sdl
