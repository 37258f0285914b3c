#pragma once

#include <memory>

#include "app/app_context.h"
#include "platform/scene/scene.h"

namespace scenes {

// The title: loading it starts a new game; its start button leads to the first question and
// its review button opens the app's store page.
class StartScene : public platform::Scene {
 public:
  explicit StartScene(app::AppContext& ctx) : ctx_(ctx) {}

  void load() override;
  void create(platform::Group& view) override;
  void enter(platform::Group& view) override;

 private:
  void startA(const platform::TouchEvent& event);
  void reviewGame(const platform::TouchEvent& event);

  app::AppContext& ctx_;
  std::weak_ptr<platform::ImageButton> start_;
};

}  // namespace scenes
