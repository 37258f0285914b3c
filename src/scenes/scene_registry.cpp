/*
 * Ties each scene name to a factory that makes its scene.
 */
#include "scenes/scene_registry.h"

#include "scenes/question_scene.h"
#include "scenes/result_scene.h"
#include "scenes/scene_names.h"
#include "scenes/start_scene.h"

namespace scenes {

std::string registerScenes(app::AppContext& ctx) {
  platform::SceneManager& manager = ctx.scenes();
  manager.add(kTitleScene, [&ctx] { return std::make_unique<StartScene>(ctx); });
  // The number is captured by value, because the loop variable is gone when a factory runs later;
  // the context is captured by reference and must outlive them.
  for (int n = 1; n <= kQuestionCount; ++n)
    manager.add(questionScene(n),
                [&ctx, n] { return std::make_unique<QuestionScene>(ctx, ctx.game.question(n)); });
  manager.add(kResultScene, [&ctx] { return std::make_unique<ResultScene>(ctx); });
  return kTitleScene;
}

}  // namespace scenes
