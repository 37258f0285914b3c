// The game's scenes against the game's own context: their names, and what they may still use
// as they go.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/app_context.h"
#include "scenes/scene_names.h"
#include "scenes/scene_registry.h"
#include "support/game_harness.h"

namespace {

using test_support::GameHarness;

TEST(SceneNames, EveryNameTheGameUsesIsRegistered) {
  GameHarness game;
  ASSERT_EQ(game.start(scenes::registerScenes), 0) << game.errors.str();
  for (const std::string& name : scenes::sceneNames()) {
    EXPECT_TRUE(game.engine.scenes.isRegistered(name)) << name;
  }
  // What the title asks for comes from the same list.
  game.advance(100);
  ASSERT_TRUE(game.tap("start"));
  game.advance(500);
  const auto names = scenes::sceneNames();
  const std::set<std::string> known(names.begin(), names.end());
  const auto requests = game.traceEvents("scene.request");
  ASSERT_EQ(requests.size(), 2u);
  for (const std::string& request : requests) {
    EXPECT_TRUE(known.contains(request.substr(0, request.find(' ')))) << request;
  }
}

// Uses, as it goes, everything a screen is given: the context, its sounds and state, the
// audio, the boxes and the trace.
class LingeringScene : public platform::Scene {
 public:
  LingeringScene(app::AppContext& ctx, std::string& said) : ctx_(ctx), said_(said) {}
  ~LingeringScene() override {
    ctx_.services.audio.play(ctx_.click);
    platform::Box box("farewell");
    box.set("correct", ctx_.state.numberCorrect);
    ctx_.services.boxes.save(box);
    ctx_.engine.trace.write("probe", ctx_.storeLinks.android);
    said_ = ctx_.settings.googleAppID;
  }

 private:
  app::AppContext& ctx_;
  std::string& said_;
};

TEST(GameTeardown, SceneDestructorsStillHaveTheContextAndTheServices) {
  std::string said;
  std::string expected;
  {
    GameHarness game;
    ASSERT_EQ(game.start([&](app::AppContext& ctx) {
      scenes::registerScenes(ctx);
      ctx.scenes().add("lingering", [&] { return std::make_unique<LingeringScene>(ctx, said); });
      return std::string("lingering");
    }),
              0)
        << game.errors.str();
    game.advance(10);
    ASSERT_TRUE(game.engine.scenes.isLoaded("lingering"));
    expected = game.ctx().settings.googleAppID;
  }
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(said, expected);
}

}  // namespace
