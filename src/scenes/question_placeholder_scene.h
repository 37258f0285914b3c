#pragma once

#include "app/app_context.h"
#include "platform/scene/scene.h"
#include "scenes/scene_names.h"

namespace scenes {

// Stands in for the result screen until it is built: entering it asks for the question after
// the one just left, so a scripted run can play on.
class QuestionPlaceholderScene : public platform::Scene {
 public:
  explicit QuestionPlaceholderScene(app::AppContext& ctx) : ctx_(ctx) {}
  void enter(platform::Group& /*view*/) override {
    for (int n = 1; n <= kQuestionCount; ++n) ctx_.scenes().remove(questionScene(n));
    if (ctx_.state.level < kQuestionCount) {
      ctx_.scenes().request(questionScene(ctx_.state.level + 1),
                            platform::Fade{platform::Millis(500)});
    }
  }

 private:
  app::AppContext& ctx_;
};

}  // namespace scenes
