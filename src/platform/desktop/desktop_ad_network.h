#pragma once

#include <functional>
#include <string>

#include "platform/services/ad_network.h"
#include "platform/services/trace.h"

namespace platform {

class Stage;

// An advert network with no fill, as on the desktop: it traces each call and shows nothing,
// unless given a placeholder to show (--demo-ads, for the main video network).
class DesktopAdNetwork : public AdNetwork {
 public:
  DesktopAdNetwork(std::string name, Trace& trace, std::function<void()> placeholder = {})
      : name_(std::move(name)), trace_(trace), placeholder_(std::move(placeholder)) {}

  const std::string& name() const override { return name_; }
  void init(const AdInit& init) override;
  void load(const std::string& kind, const std::string& placement = {}) override;
  void show() override;

 private:
  std::string name_;
  Trace& trace_;
  std::function<void()> placeholder_;
};

// A full-screen "advert" over everything, on the stage's platform layer, closed by a tap; its
// texts in the font the game names.
void showPlaceholderAdvert(Stage& stage, const std::string& font);

}  // namespace platform
