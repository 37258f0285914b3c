/*
 * Checks how the store addresses are put together from the settings and which of them is picked
 * for a system's name and version. makeStoreLinks fills the hosts and identifiers into three
 * links, and chooseStoreLink returns a reference to one of them. The table at the end lists names
 * and versions with the page each must lead to.
 */
#include "app/store_links.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

app::Settings fixedSettings() {
  app::Settings s;
  s.googleAppID = "org.example.quiz_game2";
  s.appleAppID = "123456789";
  s.iosStoreHost = "apps.example.com";
  s.androidStoreHost = "store.example.org";
  return s;
}

TEST(StoreLinks, AreBuiltFromTheHostsAndIdentifiers) {
  const app::StoreLinks links = app::makeStoreLinks(fixedSettings());
  EXPECT_EQ(links.iosApp, "itms-apps://apps.example.com/app/id123456789");
  EXPECT_EQ(links.iosReview,
            "http://apps.example.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews"
            "?id=123456789&pageNumber=0&sortOrdering=2&type=Purple+Software&mt=8");
  EXPECT_EQ(links.android,
            "https://store.example.org/store/apps/details?id=org.example.quiz_game2");
}

// Stands for the expected link in the table, since the links themselves are made only inside the
// test body.
enum class Page { IosApp, IosReview, Android };

struct PlatformCase {
  std::string name;
  std::string version;
  Page page;
};

// GoogleTest prints a failing case through this; the quotes make an empty version or a trailing
// space visible.
std::ostream& operator<<(std::ostream& out, const PlatformCase& c) {
  return out << '"' << c.name << "\" \"" << c.version << '"';
}

class ChooseStoreLink : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(ChooseStoreLink, PicksThePageForThePlatform) {
  const PlatformCase c = GetParam();
  const app::StoreLinks links = app::makeStoreLinks(fixedSettings());
  // The result is bound by reference so that its address can be compared below; links must outlive
  // it.
  const std::string& chosen = app::chooseStoreLink(links, c.name, c.version);
  const std::string& expected = c.page == Page::IosApp      ? links.iosApp
                                : c.page == Page::IosReview ? links.iosReview
                                                            : links.android;
  EXPECT_EQ(chosen, expected);
  EXPECT_EQ(&chosen, &expected) << "the link itself, not a copy";
}

// "17.0" matches from its second character and "750" with 5 in the middle, while "70" has no
// middle character and "7." nothing after it. The system name must match exactly: another case or
// a trailing space leads to the Android page, as does any other name listed.
INSTANTIATE_TEST_SUITE_P(
    Platforms, ChooseStoreLink,
    ::testing::Values(
        // "7.0" is a pattern with any character in the middle, found anywhere in the text.
        PlatformCase{"iPhone OS", "7.0", Page::IosApp},
        PlatformCase{"iPhone OS", "7.0.4", Page::IosApp},
        PlatformCase{"iPhone OS", "17.0", Page::IosApp},
        PlatformCase{"iPhone OS", "750", Page::IosApp},
        PlatformCase{"iPhone OS", "7.0.6", Page::IosApp},
        PlatformCase{"iPhone OS", "6.1 (7x0)", Page::IosApp},
        PlatformCase{"iPhone OS", "7.1", Page::IosReview},
        PlatformCase{"iPhone OS", "7.1.2", Page::IosReview},
        PlatformCase{"iPhone OS", "8.0", Page::IosReview},
        PlatformCase{"iPhone OS", "6.1.6", Page::IosReview},
        PlatformCase{"iPhone OS", "70", Page::IosReview},
        PlatformCase{"iPhone OS", "7.", Page::IosReview},
        PlatformCase{"iPhone OS", "", Page::IosReview},
        PlatformCase{"Android", "7.0", Page::Android}, PlatformCase{"Android", "12", Page::Android},
        PlatformCase{"Linux", "7.0", Page::Android},
        PlatformCase{"iphone os", "7.0", Page::Android},
        PlatformCase{"iPhone OS ", "7.0", Page::Android}, PlatformCase{"", "", Page::Android}));

}  // namespace
