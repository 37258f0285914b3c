#pragma once

#include <memory>
#include <string>

#include "app/game_state.h"
#include "app/settings.h"
#include "app/store_links.h"
#include "content/game_file.h"
#include "content/question_bank.h"
#include "platform/engine.h"

namespace app {

// Network names as they appear in the trace.
inline constexpr const char* kVideoNetwork = "video";
inline constexpr const char* kInterstitialOne = "interstitial1";
inline constexpr const char* kInterstitialTwo = "interstitial2";
inline constexpr const char* kSurveyNetwork = "survey";
inline constexpr const char* kVideoTwoNetwork = "video2";

struct AdNetworks {
  std::unique_ptr<platform::AdNetwork> video;  // the main video network: the only one shown
  std::unique_ptr<platform::AdNetwork> interstitialOne;
  std::unique_ptr<platform::AdNetwork> interstitialTwo;
  std::unique_ptr<platform::AdNetwork> survey;
  std::unique_ptr<platform::AdNetwork> videoTwo;  // preloaded, never initialised
};

// What start-up publishes for every scene; it lives for the whole run.
struct AppContext {
  AppContext(platform::Engine& engine, platform::Services& services, content::GameFile game,
             Settings settings, content::QuestionBank bank)
      : engine(engine),
        services(services),
        game(std::move(game)),
        settings(std::move(settings)),
        question_t(std::move(bank)),
        storeLinks(makeStoreLinks(this->settings)),
        networkTwoPlacement(this->settings.networkTwoPlacement) {}

  platform::Engine& engine;
  platform::Services& services;
  const content::GameFile game;  // the folder's name, save folder and per-question table
  const Settings settings;

  int w = 0;
  int h = 0;
  const content::QuestionBank question_t;
  const StoreLinks storeLinks;  // the Android one carries settings.googleAppID
  const std::string networkTwoPlacement;

  platform::Sound click;
  platform::Sound cheers;
  AdNetworks ads;

  GameState state;

  platform::SceneManager& scenes() { return engine.scenes; }
  platform::Stage& stage() { return engine.stage; }
};

}  // namespace app
