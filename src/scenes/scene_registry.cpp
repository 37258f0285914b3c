#include "scenes/scene_registry.h"

#include "content/question_params.h"
#include "scenes/question_placeholder_scene.h"
#include "scenes/start_scene.h"

namespace scenes {

void registerScenes(app::AppContext& ctx) {
  platform::SceneManager& manager = ctx.scenes();
  manager.add("start", [&ctx] { return std::make_unique<StartScene>(ctx); });
  for (int n = 1; n <= 50; ++n)
    manager.add(content::sceneName(n), [] { return std::make_unique<QuestionPlaceholderScene>(); });
}

}  // namespace scenes
