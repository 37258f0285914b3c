#pragma once

#include <memory>

#include "app/app_context.h"
#include "platform/scene/scene.h"
#include "platform/time/scheduled.h"

namespace scenes {

// The screen after every answer ("next"): it unloads the question screens, takes the advert
// breaks, praises with cheers or consoles, shows the running score and slides in the next
// button, which leads to the next question or, after the last one, to the final panels.
class ResultScene : public platform::Scene {
 public:
  explicit ResultScene(app::AppContext& ctx) : ctx_(ctx) {}

  void load() override;
  void enter(platform::Group& view) override;
  void exit(platform::Group& view) override;

 private:
  void showPraise(platform::Group& view);
  void showConsolation(platform::Group& view);
  void answer1A(const platform::TouchEvent& event);
  void groupie();

  app::AppContext& ctx_;
  std::weak_ptr<platform::ImageButton> answer1_;
  platform::Scheduled cheers_;
};

}  // namespace scenes
