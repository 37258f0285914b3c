#include "scenes/scene_registry.h"

#include "content/question_params.h"
#include "scenes/question_placeholder_scene.h"
#include "scenes/scene_names.h"
#include "scenes/start_scene.h"

namespace scenes {

std::string registerScenes(app::AppContext& ctx) {
  platform::SceneManager& manager = ctx.scenes();
  manager.add(kTitleScene, [&ctx] { return std::make_unique<StartScene>(ctx); });
  for (int n = 1; n <= kQuestionCount; ++n)
    manager.add(questionScene(n), [] { return std::make_unique<QuestionPlaceholderScene>(); });
  manager.add(kResultScene, [] { return std::make_unique<QuestionPlaceholderScene>(); });
  return kTitleScene;
}

}  // namespace scenes
