/*
 * Sizes an image to the area and centres it, plus the drop: for a 100 by 200 area and a drop of
 * 10, the centre is (50, 110).
 */
#include "scenes/full_screen_picture.h"

namespace scenes {

std::shared_ptr<platform::Image> addFullScreenPicture(platform::Group& view, std::string file,
                                                      platform::Size area, std::string name,
                                                      double drop) {
  auto picture = view.addImage(std::move(file), area);
  picture->setName(std::move(name));
  picture->setPosition(area.width / 2, area.height / 2 + drop);
  picture->setFit(platform::ImageFit::Cover);
  return picture;
}

}  // namespace scenes
