#include "app/store_links.h"

namespace app {
namespace {

// A pattern search, not a version comparison: "17.0" and "750" match too. Characters are
// bytes, which is all a version string holds.
bool matchesSevenAnyZero(std::string_view text) {
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] == '7' && text[i + 2] == '0') return true;
  }
  return false;
}

}  // namespace

// The hosts and identifiers have been held to their forms by loadSettings, so nothing here
// needs escaping. The review page stays on plain HTTP: the store redirects it.
StoreLinks makeStoreLinks(const Settings& s) {
  StoreLinks links;
  links.iosApp = "itms-apps://" + s.iosStoreHost + "/app/id" + s.appleAppID;
  links.iosReview = "http://" + s.iosStoreHost +
                    "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=" + s.appleAppID +
                    "&pageNumber=0&sortOrdering=2&type=Purple+Software&mt=8";
  links.android = "https://" + s.androidStoreHost + "/store/apps/details?id=" + s.googleAppID;
  return links;
}

const std::string& chooseStoreLink(const StoreLinks& links, std::string_view platformName,
                                   std::string_view platformVersion) {
  if (platformName != "iPhone OS") return links.android;
  return matchesSevenAnyZero(platformVersion) ? links.iosApp : links.iosReview;
}

}  // namespace app
