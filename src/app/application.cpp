#include "app/application.h"

#include <filesystem>
#include <ostream>

#include "app/game_check.h"
#include "app/game_description.h"
#include "app/stored_counters.h"
#include "content/bank_error.h"
#include "content/number_word.h"

namespace app {
namespace {

// The networks report how their initialisation went; the game acts on none of it.
void ignoreAdEvent(const std::string& /*event*/) {}

void initialiseAdverts(AdNetworks& ads, const Settings& s) {
  ads.video->init({{{"appId", s.videoAppID}}, {}});
  ads.interstitialOne->init({{{"sdkKey", s.networkOneKey}}, ignoreAdEvent});
  ads.interstitialTwo->init(
      {{{"accountId", s.networkTwoAccount}, {"logLevel", "debug"}, {"userConsent", "true"}},
       ignoreAdEvent});
  ads.survey->init({{{"apiKey", s.surveyKey}}, ignoreAdEvent});
}

// A settings or bank file the game cannot use: one line naming it, and exit status 2.
int refuseToStart(std::ostream& errors, const std::exception& e) {
  errors << gameDescription().command << ": " << e.what() << '\n';
  return 2;
}

std::filesystem::path bankFileOf(const platform::LaunchOptions& options) {
  return std::filesystem::path(options.assets.value_or("assets")) / "questions.json";
}

}  // namespace

std::optional<content::GameFile> Application::loadGame(const std::filesystem::path& assets,
                                                       std::ostream& errors) {
  try {
    return content::GameFile::load(assets / content::kGameFileName);
  } catch (const content::BankError& e) {
    refuseToStart(errors, e);
    return std::nullopt;
  }
}

int Application::start(platform::Engine& engine, platform::Services& services,
                       const platform::LaunchOptions& options, std::ostream& errors) {
  for (;;) {
    if (const std::optional<int> status = startPart(engine, services, options, errors)) {
      return *status;
    }
  }
}

std::optional<int> Application::startPart(platform::Engine& engine, platform::Services& services,
                                          const platform::LaunchOptions& options,
                                          std::ostream& errors) {
  if (startStatus_) return startStatus_;  // started, or refused: nothing is done again
  switch (startedParts_++) {
    case 0:
      startStatus_ = readConfiguration(engine, services, options, errors);
      break;
    case 1:
      loadStoredCounters(services.boxes, services.system, context_->state);
      break;
    case 2:
      requestTitle(engine, services, options, errors);
      startStatus_ = 0;
      break;
  }
  return startStatus_;
}

std::optional<int> Application::readConfiguration(platform::Engine& engine,
                                                  platform::Services& services,
                                                  const platform::LaunchOptions& options,
                                                  std::ostream& errors) {
  const std::filesystem::path assets = options.assets.value_or("assets");
  const std::filesystem::path bankFile = bankFileOf(options);
  try {
    // Checked before anything happens, so a bad file changes nothing on the device.
    Settings settings =
        loadSettings(options.settings.value_or((assets / "settings.json").string()));

    services.system.hideStatusBar();
    services.system.setImmersiveSticky();
    engine.trace.write("bank.load", bankFile.filename().string());
    context_ =
        std::make_unique<AppContext>(engine, services, std::move(*game_), std::move(settings),
                                     content::QuestionBank::load(bankFile));
    game_.reset();
  } catch (const SettingsError& e) {
    return refuseToStart(errors, e);
  } catch (const content::BankError& e) {
    return refuseToStart(errors, e);
  }
  AppContext& ctx = *context_;
  ctx.w = engine.config.contentWidth;
  ctx.h = engine.config.contentHeight;
  ctx.ads.video = services.adNetwork(kVideoNetwork);
  ctx.ads.survey = services.adNetwork(kSurveyNetwork);
  ctx.ads.videoTwo = services.adNetwork(kVideoTwoNetwork);
  ctx.ads.interstitialTwo = services.adNetwork(kInterstitialTwo);
  ctx.ads.interstitialOne = services.adNetwork(kInterstitialOne);

  engine.stage.setImageFilters({.magnification = platform::ImageFilter::Nearest,
                                .minification = platform::ImageFilter::Linear});
  return std::nullopt;
}

void Application::requestTitle(platform::Engine& engine, platform::Services& services,
                               const platform::LaunchOptions& options, std::ostream& errors) {
  AppContext& ctx = *context_;
  ctx.click = services.audio.load("click.mp3");
  ctx.cheers = services.audio.load("cheers.mp3");

  initialiseAdverts(ctx.ads, ctx.settings);

  const std::string first = registrar_(ctx);
  engine.scenes.request(first);

  // A text that does not fit is the writer's to mend, not a reason to refuse the game; it is
  // measured with the real faces once the player has the title, off the launch's path, a
  // question a job (a page runs each in a task of its own).
  const std::string bank = bankFileOf(options).string();
  for (int n = 1; n <= content::kQuestionCount; ++n) {
    engine.stage.afterFirstFrame([&ctx, &errors, bank, n] {
      const auto& metrics = ctx.stage().metrics();
      for (const auto& line : questionWarnings(ctx.question_t, ctx.game, metrics, bank, n)) {
        errors << gameDescription().command << ": warning: " << line << '\n';
      }
    });
  }
}

}  // namespace app
