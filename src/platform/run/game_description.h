#pragma once

#include <string>
#include <vector>

namespace platform {

// A free face installed in place of a font the game names by its phone-system name.
struct FontStandIn {
  std::string name;    // as the game names it, any case
  std::string family;  // the installed family
  std::string style;   // fontconfig style name, e.g. "Bold"
};

// What the engine needs to know of the game it runs; the game fills it once.
struct GameDescription {
  std::string command;       // the program's name, in usage and error messages
  std::string title;         // the window's title
  std::string organisation;  // with appName, names the user's folder for saved data
  std::string appName;
  // The advert network whose adverts the desktop's placeholder stands in for (--demo-ads).
  std::string shownAdNetwork;
  std::string placeholderFont;  // the face the placeholder advert writes in, one of `fonts`
  std::vector<FontStandIn> fonts;
  int reservedChannels = 0;  // sound channels kept for numbered plays, below the free pool
  // The image files the first screen shows: decoded on worker threads while the window opens.
  std::vector<std::string> firstImages;
  // Those of them the first screen draws over the whole content area, covering it: reduced
  // for the window's size as they are decoded, before that screen exists.
  std::vector<std::string> coveringFirstImages;
  // The image files the screen after the first shows: in a page, decoded and made into
  // textures while the first screen shows, so that going on uploads none of them.
  std::vector<std::string> nextImages;
};

}  // namespace platform
