#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/desktop/desktop_ad_network.h"
#include "platform/engine.h"
#include "platform/services/tracing_services.h"
#include "support/fixed_font_metrics.h"
#include "support/memory_box_store.h"
#include "support/recording_audio.h"
#include "support/recording_system.h"
#include "support/scripted_random.h"

namespace test_support {

// The whole game in memory, on the virtual clock: the real start-up, scenes and engine over
// recording services, every call traced into `trace`. Members are declared so that each
// outlives what uses it; going, the scenes are unloaded first, then the game's context.
struct GameHarness {
  // Text is measured with a fixed advance unless real font metrics are given.
  explicit GameHarness(platform::DisplayConfig config = {800, 1423, 1, false, 30},
                       const platform::FontMetrics* realMetrics = nullptr)
      : engine(config, realMetrics ? *realMetrics : metrics),
        tracedAudio(audio, engine.trace),
        tracedBoxes(boxes, engine.trace),
        tracedSystem(system, engine.trace),
        services{tracedAudio, tracedBoxes, tracedSystem, random, [this](const std::string& name) {
                   return std::make_unique<platform::DesktopAdNetwork>(name, engine.trace);
                 }} {
    engine.trace.setStream(&trace);
  }
  ~GameHarness() {
    engine.scenes.unloadAll();
    if (application) application->stop();
  }
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // Runs the start-up with the game's own assets; returns its status.
  int start(app::Application::SceneRegistrar registrar) {
    prepare(std::move(registrar));
    return application->start(engine, services, options, errors);
  }
  // The application, with the game's own assets, not yet started.
  void prepare(app::Application::SceneRegistrar registrar) {
    application = std::make_unique<app::Application>(
        std::move(registrar),
        content::GameFile::load(std::filesystem::path(TAVIN_ASSET_DIR) / content::kGameFileName));
    options.assets = TAVIN_ASSET_DIR;
  }
  // One part of the start-up, as a page takes it, after prepare.
  std::optional<int> startPart() {
    return application->startPart(engine, services, options, errors);
  }

  app::AppContext& ctx() { return *application->context(); }
  void advance(int ms) { engine.scheduler.advanceBy(platform::Millis(ms)); }
  // The shown object of that name as T; throws std::runtime_error when there is none, so that
  // a test that expects one fails instead of crashing on it.
  template <typename T = platform::DisplayObject>
  std::shared_ptr<T> shownObject(const std::string& name) const {
    auto found = std::dynamic_pointer_cast<T>(engine.stage.findShown(name));
    if (!found) throw std::runtime_error("no shown object \"" + name + "\" of the type expected");
    return found;
  }
  // Presses and releases at the centre of the shown object of that name; false if none.
  bool tap(const std::string& name);
  std::vector<std::string> traceEvents(const std::string& event) const;

  platform::LaunchOptions options;
  std::ostringstream trace;
  std::ostringstream errors;
  FixedFontMetrics metrics;
  platform::Engine engine;
  RecordingAudio audio;
  MemoryBoxStore boxes;
  RecordingSystem system;
  ScriptedRandom random{1};
  platform::TracingAudio tracedAudio;
  platform::TracingBoxStore tracedBoxes;
  platform::TracingSystem tracedSystem;
  platform::Services services;
  std::unique_ptr<app::Application> application;
};

}  // namespace test_support
