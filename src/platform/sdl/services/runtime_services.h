#pragma once

#include <filesystem>

#include "platform/desktop/file_box_store.h"
#include "platform/engine.h"
#include "platform/run/game_description.h"
#include "platform/run/launch_options.h"
#include "platform/sdl/audio/sdl_audio.h"
#include "platform/sdl/services/sdl_system.h"
#include "platform/services/random.h"
#include "platform/services/tracing_services.h"
#ifdef __EMSCRIPTEN__
#include "platform/sdl/services/web/idb_box_store.h"
#endif

namespace platform::sdl {

// The desktop's services, each behind its tracing decorator, for as long as the run lasts.
// A scripted run without a window opens no sound device: its sounds are only traced.
class RuntimeServices {
 public:
  RuntimeServices(Engine& engine, const GameDescription& game, const LaunchOptions& options,
                  PixelSize screen, const std::filesystem::path& assetDir,
                  const std::filesystem::path& dataDir);
  RuntimeServices(const RuntimeServices&) = delete;
  RuntimeServices& operator=(const RuntimeServices&) = delete;

  Services& services() { return services_; }
  SdlAudio& audio() { return audio_; }

 private:
  SdlAudio audio_;
  TracingAudio tracedAudio_;
#ifdef __EMSCRIPTEN__
  IdbBoxStore boxes_;  // the folder lives on IndexedDB
#else
  FileBoxStore boxes_;
#endif
  TracingBoxStore tracedBoxes_;
  SdlSystem system_;
  TracingSystem tracedSystem_;
  SeededRandom random_;
  Services services_;
};

}  // namespace platform::sdl
