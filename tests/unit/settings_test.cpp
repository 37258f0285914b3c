/*
 * Tests settings at two levels: the checks on the form of a single string, and the loading of a
 * whole file. Form checks run through tables of text and expected verdict. Loading is checked by
 * comparing the resulting settings, or the message of the SettingsError, which is the file's path
 * followed by the problem. Most bad files are the good fixture with one thing changed, so that
 * only the rule under test can refuse them.
 */
#include "app/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// good.json in this folder is both the expected result of a good load and the base for the bad
// files.
const fs::path kFixtures = fs::path(TAVIN_FIXTURE_DIR) / "settings";

// The text is a std::string so that it can carry a NUL byte in its middle.
struct FormCase {
  std::string text;
  bool valid;
};

void expectForm(const std::function<bool(std::string_view)>& check,
                const std::vector<FormCase>& cases) {
  // EXPECT lets the remaining cases run after a failure, and the quotes make empty text and stray
  // spaces visible.
  for (const FormCase& c : cases) {
    EXPECT_EQ(check(c.text), c.valid) << '"' << c.text << '"';
  }
}

// The length must match exactly, so both one digit fewer and one more are refused.
TEST(SettingsForms, FixedLengthDigits) {
  // Fixes the length, leaving the one-argument check that expectForm takes.
  const auto hex24 = [](std::string_view t) { return app::isLowerHex(t, 24); };
  expectForm(hex24, {{"0123456789abcdef01234567", true},
                     {"0123456789ABCDEF01234567", false},
                     {"0123456789abcdef0123456", false},
                     {"0123456789abcdef012345678", false},
                     {"0123456789abcdeg01234567", false},
                     {"", false}});
  // The cases with '+', 'a' and the NUL byte are all 13 characters long, so only the digit check
  // can refuse them. The NUL is added as a char because a string literal passed on its own would
  // end there.
  const auto decimal13 = [](std::string_view t) { return app::isDecimal(t, 13); };
  expectForm(decimal13, {{"0000000000000", true},
                         {"000000000000", false},
                         {"00000000000000", false},
                         {"+000000000000", false},
                         {"00000000000a0", false},
                         {std::string("000000") + '\0' + "000000", false}});
}

TEST(SettingsForms, NetworkOneKey) {
  // 6 + 80 = 86 characters, with each permitted kind present. The cases that replace the start
  // keep the length at 86 bytes, the two-byte letter included, so they fail on the character and
  // not on the length.
  const std::string good = "Az09-_" + std::string(80, 'x');
  expectForm(app::isNetworkOneKey, {{good, true},
                                    {good.substr(1), false},
                                    {good + "x", false},
                                    {"+" + good.substr(1), false},
                                    {"=" + good.substr(1), false},
                                    {" " + good.substr(1), false},
                                    {"\xC3\xA9" + good.substr(2), false}});
}

// Hyphens belong after 8, 12, 16 and 20 digits. "0a1b2c3-d4e5f-..." has the right length and the
// right number of hyphens but puts the first one a place early.
TEST(SettingsForms, LowercaseUuid) {
  expectForm(app::isLowercaseUuid, {{"0a1b2c3d-4e5f-6789-abcd-ef0123456789", true},
                                    {"00000000-0000-0000-0000-000000000000", true},
                                    {"0A1B2C3D-4E5F-6789-ABCD-EF0123456789", false},
                                    {"0a1b2c3d4e5f6789abcdef0123456789", false},
                                    {"{0a1b2c3d-4e5f-6789-abcd-ef0123456789}", false},
                                    {"0a1b2c3-d4e5f-6789-abcd-ef0123456789", false},
                                    {"0a1b2c3d-4e5f-6789-abcd-ef012345678g", false},
                                    {"0a1b2c3d-4e5f-6789-abcd-ef01234567890", false},
                                    {"0a1b2c3d_4e5f_6789_abcd_ef0123456789", false}});
}

// At least two labels are needed, each starting with a lowercase letter. Digits and underscores
// may follow within a label, and no label may be empty, at the ends either.
TEST(SettingsForms, AndroidPackage) {
  expectForm(app::isAndroidPackage, {{"com.example.tavintrivia", true},
                                     {"a.b", true},
                                     {"org.example.quiz_game2", true},
                                     {"tavintrivia", false},
                                     {"com.Example.app", false},
                                     {"com.1example.app", false},
                                     {"com._app", false},
                                     {"com..app", false},
                                     {".com.app", false},
                                     {"com.app.", false},
                                     {"com.example-app", false},
                                     {"com.example/app", false},
                                     {"", false}});
}

TEST(SettingsForms, HostName) {
  const std::string label63(63, 'a');
  // 63 + 1 + 63 + 1 + 63 + 1 + 61 = 253 characters
  const std::string longest = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
  // Each limit is tested alone. Adding "b" to the longest name gives a last label of 62, still
  // allowed, but 254 characters in all. The 64-letter label breaks the label limit in a name of
  // only 68. Parts of a URL are refused because they change which host is meant: in
  // "evil.com?x=play.google.com" it is evil.com.
  expectForm(app::isHostName, {{"play.google.com", true},
                               {"PLAY.Google.COM", true},
                               {"a.b", true},
                               {"xn--bcher-kva.example", true},
                               {"my-store.example9.com", true},
                               {label63 + ".com", true},
                               {longest, true},
                               {longest + "b", false},
                               {std::string(64, 'a') + ".com", false},
                               {"localhost", false},
                               {"-play.google.com", false},
                               {"play-.google.com", false},
                               {"play..google.com", false},
                               {".play.google.com", false},
                               {"play.google.com.", false},
                               {"https://play.google.com", false},
                               {"play.google.com:443", false},
                               {"play.google.com/store", false},
                               {"evil.com?x=play.google.com", false},
                               {"evil.com#play.google.com", false},
                               {"user@evil.com", false},
                               {"play google.com", false},
                               {"play_store.google.com", false},
                               {"", false}});
}

// Ties the shipped file to these three values, so a change to them there needs a change here.
TEST(LoadSettings, ShippedFileLoads) {
  const app::Settings s = app::loadSettings(fs::path(TAVIN_ASSET_DIR) / "settings.json");
  EXPECT_EQ(s.iosStoreHost, "itunes.apple.com");
  EXPECT_EQ(s.androidStoreHost, "play.google.com");
  EXPECT_EQ(s.googleAppID, "com.example.tavintrivia");
}

TEST(LoadSettings, EachFieldReachesItsMember) {
  // Members of the same form get different values, such as the two 13-digit numbers and the two
  // hosts, so a mix-up between them would show.
  app::Settings expected;
  expected.videoAppID = "5f3c9a1b2d4e6f7081928374";
  expected.networkOneKey =
      "Fake_Key-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_fake_key_0000";
  expected.networkTwoAccount = "1234567890123";
  expected.networkTwoPlacement = "9876543210987";
  expected.surveyKey = "0a1b2c3d-4e5f-6789-abcd-ef0123456789";
  expected.googleAppID = "org.example.quiz_game2";
  expected.appleAppID = "123456789";
  expected.iosStoreHost = "apps.example.com";
  // Mixed case on purpose: the host must come through as written, not lowercased.
  expected.androidStoreHost = "Store.Example.ORG";
  EXPECT_EQ(app::loadSettings(kFixtures / "good.json"), expected);
}

// Bad files are made from the good fixture with one thing changed, in a folder of their own.
class BadSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number and the test's name keep apart tests that run at the same time in separate
    // processes.
    dir_ = fs::temp_directory_path() /
           ("settings-" + std::to_string(std::random_device{}()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    std::ifstream in(kFixtures / "good.json");
    // A good.json that cannot be parsed throws here and fails the test before its body runs.
    good_ = nlohmann::json::parse(in);
  }
  // Removes symbolic links themselves without following them, so the link to /dev/zero made below
  // is no trouble.
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& text) {
    const fs::path file = dir_ / "settings.json";
    // The temporary stream closes at the end of this statement, so the text is on file before a
    // test loads it. Each call replaces the previous content, and binary mode keeps every byte as
    // given.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  // The message for that file, or "" when it loaded.
  static std::string errorFor(const fs::path& file) {
    // Only SettingsError is caught. Any other exception leaves the function and fails the test.
    try {
      app::loadSettings(file);
    } catch (const app::SettingsError& e) {
      return e.what();
    }
    return "";
  }

  void expectError(const fs::path& file, const std::string& problem) {
    const std::string message = errorFor(file);
    // Compares the whole message, so a file that loads fails here too: "" never equals a path with
    // a problem after it.
    EXPECT_EQ(message, file.string() + ": " + problem);
    EXPECT_THAT(message, Not(HasSubstr("\n")));
  }

  fs::path dir_;
  nlohmann::json good_;
};

TEST_F(BadSettings, EachMissingFieldIsNamed) {
  for (const auto& [field, value] : good_.items()) {
    // A fresh copy each time, because erasing from good_ would disturb the loop over it and leave
    // later cases with more than one field gone.
    nlohmann::json bad = good_;
    bad.erase(field);
    expectError(write(bad.dump()), "field \"" + field + "\": missing");
  }
}

TEST_F(BadSettings, ValuesThatAreNotStringsAreNamed) {
  // The first value has the nine digits that appleAppID wants but is a number, and it is still
  // refused: nothing is converted to text. A null counts as a value of the wrong type, not as a
  // missing field.
  const std::vector<nlohmann::json> notStrings = {
      123456789,
      1.5,
      nullptr,
      true,
      nlohmann::json::array({"apps.example.com"}),
      nlohmann::json::object({{"host", "apps.example.com"}})};
  for (const auto& [field, value] : good_.items()) {
    for (const nlohmann::json& other : notStrings) {
      nlohmann::json bad = good_;
      bad[field] = other;
      expectError(write(bad.dump()), "field \"" + field + "\": not a string");
    }
  }
}

// A field, a value it must refuse, and the wording that describes the right form.
struct WrongForm {
  std::string field;
  std::string value;
  std::string form;  // the end of the message, after "not "
};

TEST_F(BadSettings, ValuesOfTheWrongFormAreNamedButNotQuoted) {
  // These texts must match the loader's messages word for word.
  const std::string hex = "24 lowercase hexadecimal digits";
  const std::string key = "86 characters of letters, digits, '-' and '_'";
  const std::string uuid = "in the form of a lowercase UUID (8-4-4-4-12 hexadecimal digits)";
  const std::string package =
      "an Android package name (dot-separated lowercase labels, each starting with a letter)";
  const std::string host = "a host name (no scheme, port or path)";
  // Converts from JSON to a string. The cases below shorten it to 85 characters, or bring it back
  // to 86 with a character that is not allowed.
  const std::string goodKey = good_["networkOneKey"];
  const std::vector<WrongForm> cases = {
      {"videoAppID", "5F3C9A1B2D4E6F7081928374", hex},
      {"videoAppID", "5f3c9a1b2d4e6f708192837", hex},
      {"networkOneKey", goodKey.substr(1), key},
      {"networkOneKey", "+" + goodKey.substr(1), key},
      {"networkTwoAccount", "123456789012", "13 decimal digits"},
      {"networkTwoAccount", "12345678901234", "13 decimal digits"},
      {"networkTwoPlacement", "98765 43210987", "13 decimal digits"},
      {"networkTwoPlacement", "987654321098x", "13 decimal digits"},
      {"surveyKey", "0A1B2C3D-4E5F-6789-ABCD-EF0123456789", uuid},
      {"surveyKey", "0a1b2c3d4e5f6789abcdef0123456789", uuid},
      {"googleAppID", "quizgame", package},
      {"googleAppID", "org.Example.quiz", package},
      {"appleAppID", "12345678", "9 decimal digits"},
      {"appleAppID", "1234567890", "9 decimal digits"},
      {"appleAppID", "12345678a", "9 decimal digits"},
      {"iosStoreHost", "https://apps.example.com", host},
      {"iosStoreHost", "apps.example.com/evil", host},
      {"iosStoreHost", "apps.example.com:8080", host},
      {"iosStoreHost", "", host},
      {"androidStoreHost", "evil.example?store.example.org", host},
      {"androidStoreHost", "storehost", host},
  };
  for (const WrongForm& c : cases) {
    SCOPED_TRACE(c.field + " = \"" + c.value + "\"");
    nlohmann::json bad = good_;
    bad[c.field] = c.value;
    const fs::path file = write(bad.dump());
    expectError(file, "field \"" + c.field + "\": not " + c.form);
    // Every string contains the empty string, so for an empty value the check below could not
    // pass.
    if (!c.value.empty()) {
      EXPECT_THAT(errorFor(file), Not(HasSubstr(c.value)));
    }
  }
}

TEST_F(BadSettings, ExtraOrRepeatedFieldsAreNamed) {
  // Field names are case-sensitive: "surveykey" is not surveyKey.
  expectError(kFixtures / "misspelt_field.json", "field \"surveykey\": unexpected");

  nlohmann::json extra = good_;
  // The value would do as a host name, so the field is refused for its name alone.
  extra["comment"] = "apps.example.com";
  expectError(write(extra.dump()), "field \"comment\": unexpected");

  const std::string text = good_.dump();
  // A JSON object in memory holds one value for each key, so the repeat is made in the text: the
  // closing brace is cut off and a second appleAppID added. Its value has the right form, which
  // leaves the repetition as the only fault.
  const std::string repeated = text.substr(0, text.size() - 1) + R"(,"appleAppID":"987654321"})";
  expectError(write(repeated), "field \"appleAppID\": appears more than once");
}

TEST_F(BadSettings, BrokenFilesSayWhatIsWrongWithThem) {
  expectError(kFixtures / "not_json.json", "not valid JSON");
  expectError(write(""), "not valid JSON");
  // Written by hand because dump() throws on text that is not UTF-8.
  expectError(write("{\"videoAppID\": \"\xff\"}"), "not valid JSON (not UTF-8 text)");
  expectError(kFixtures / "not_object.json", "not a JSON object");
  expectError(write("\"apps.example.com\""), "not a JSON object");
  // The same word as for an absent field, but with no field named it refers to the file itself.
  expectError(dir_ / "absent.json", "missing");
  expectError(dir_, "not a regular file");
  // Spaces before a document are legal JSON, so these 102400 bytes of padding can be refused only
  // for their size.
  expectError(write(std::string(100 * 1024, ' ') + good_.dump()),
              "too large to be a settings file (over 64 KB)");
}

// The whole file is parsed: nothing after a NUL byte goes unread, no nesting is deep enough to
// matter, and a number the parser cannot hold is named. None of these messages quotes the file.
TEST_F(BadSettings, NulBytesDeepNestingAndSpecialFilesAreRefused) {
  const std::string good = good_.dump();
  // A complete document stands before the NUL, so a reader that stopped there would accept it. In
  // the next case the NUL lies inside the object.
  expectError(write(good + std::string(1, '\0') + "{\"extra\": 1}"),
              "not valid JSON (contains a NUL byte)");
  expectError(write(good.substr(0, good.size() - 1) + std::string(1, '\0') + "}"),
              "not valid JSON (contains a NUL byte)");
  // 40000 bytes, under the 64 KB limit, so the depth is what gets reported and not the size.
  expectError(write(std::string(20000, '[') + std::string(20000, ']')),
              "not valid JSON (nested too deeply)");
  // 1e999 is beyond the range of a double.
  expectError(write("{\"videoAppID\": 1e999}"), "not valid JSON (a number too large)");
  const fs::path zero = dir_ / "zero.json";
  // The link is judged by what it points to. /dev/zero has no end, so reading it to the end would
  // never finish.
  fs::create_symlink("/dev/zero", zero);
  expectError(zero, "not a regular file");
  const fs::path fifo = dir_ / "fifo.json";
  // Opening a FIFO for reading normally blocks until something opens it for writing, so the kind
  // of file has to be checked before it is opened.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  expectError(fifo, "not a regular file");
}

}  // namespace
