#pragma once

#include <string>
#include <string_view>

#include "app/settings.h"

namespace app {

// Where "review this game" sends the player, one link per kind of store page.
struct StoreLinks {
  std::string iosApp;     // the App Store application
  std::string iosReview;  // the review page in the web store
  std::string android;    // the Play store details page
};

StoreLinks makeStoreLinks(const Settings& s);

// iPhone OS versions matching the pattern "7.0" (any character in the middle, anywhere in
// the text) get the App Store application; other iPhone OS versions the review page; every
// other platform the Android page.
const std::string& chooseStoreLink(const StoreLinks& links, std::string_view platformName,
                                   std::string_view platformVersion);

}  // namespace app
