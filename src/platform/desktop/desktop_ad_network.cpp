/*
 * Stands in for a real ad network: requests leave trace lines, and show() also runs the callback
 * given at construction, if there is one. showPlaceholderAdvert builds a backing and two texts in
 * one named group that a tap takes off the stage.
 */
#include "platform/desktop/desktop_ad_network.h"

#include "platform/display/stage.h"

namespace platform {

void DesktopAdNetwork::init(const AdInit& /*init*/) {
  // Credentials stay out of the trace: only the network's name is written.
  trace_.write("ad.init", name_);
}

void DesktopAdNetwork::load(const std::string& kind, const std::string& placement) {
  trace_.write("ad.load",
               placement.empty() ? name_ + " " + kind : name_ + " " + kind + " " + placement);
}

void DesktopAdNetwork::show() {
  trace_.write("ad.show", name_);
  if (placeholder_) placeholder_();
}

void showPlaceholderAdvert(Stage& stage, const std::string& font) {
  const Size area = stage.contentSize();
  auto advert = stage.platformLayer().addGroup();
  advert->setName("demoAdvert");

  auto backing = advert->addRoundedRect(area, 0);
  // Positions are centres, so half the area covers it all: 800 by 1200 puts the backing at 400,
  // 600.
  backing->setPosition(area.width / 2, area.height / 2);
  backing->setTint({0.08, 0.08, 0.12});
  // The group owns the backing and the backing owns this handler; a strong pointer here would
  // close a cycle and keep the advert alive after its removal.
  std::weak_ptr<Group> weakAdvert = advert;
  backing->setTouchHandler([weakAdvert](const TouchEvent& event) {
    if (event.phase != TouchPhase::Ended) return;
    if (auto shown = weakAdvert.lock()) shown->remove();
  });

  TextOptions title{
      "Advert", font, 90, 0, {area.width / 2, area.height / 2 - 80}, kWhite, {}, "demoAdvertTitle"};
  advert->addText(title);
  TextOptions hint{
      "tap to close",   font, 45, 0, {area.width / 2, area.height / 2 + 40}, {0.8, 0.8, 0.8}, {},
      "demoAdvertClose"};
  advert->addText(hint);
}

}  // namespace platform
