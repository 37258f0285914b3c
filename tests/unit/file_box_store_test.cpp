#include "platform/desktop/file_box_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class FileBoxStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("boxes-" + std::to_string(std::random_device{}()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string readFile(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
};

TEST_F(FileBoxStoreTest, NeverSavedBoxLoadsEmpty) {
  platform::FileBoxStore store(dir_);
  auto box = store.load("hints");
  EXPECT_EQ(box->name(), "hints");
  EXPECT_FALSE(box->get("hints").has_value());
  EXPECT_FALSE(fs::exists(dir_ / "hints.json"));
}

TEST_F(FileBoxStoreTest, SavedValuesSurviveANewStore) {
  {
    platform::FileBoxStore store(dir_);
    auto box = store.load("hints");
    box->set("hints", 43);
    ASSERT_TRUE(store.save(*box));
  }
  platform::FileBoxStore again(dir_);
  auto box = again.load("hints");
  ASSERT_TRUE(box->get("hints").has_value());
  EXPECT_EQ(*box->get("hints"), 43);
  EXPECT_FALSE(fs::exists(dir_ / "hints.json.tmp"));
}

TEST_F(FileBoxStoreTest, SaveCreatesAMissingDataFolder) {
  platform::FileBoxStore store(dir_ / "deeper" / "still");
  platform::Box box("skips");
  box.set("skips", 50);
  ASSERT_TRUE(store.save(box));
  EXPECT_EQ(*store.load("skips")->get("skips"), 50);
}

// Each damaged file loads as an empty box, and its bytes are kept aside untouched.
TEST_F(FileBoxStoreTest, DamagedFilesLoadEmptyAndAreKeptAside) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"truncated", "{\"hints\": 4"},
      {"garbage", "\x01\x02not json at all"},
      {"empty", ""},
      {"not-an-object", "[1, 2, 3]"},
      {"bare-number", "42"},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    writeFile("hints.json", bytes);
    platform::FileBoxStore store(dir_);
    auto box = store.load("hints");
    EXPECT_TRUE(box->values().empty());
    EXPECT_FALSE(fs::exists(dir_ / "hints.json"));
    EXPECT_EQ(readFile("hints.json.corrupt"), bytes);

    box->set("hints", 50);
    ASSERT_TRUE(store.save(*box));
    EXPECT_EQ(readFile("hints.json.corrupt"), bytes) << "a save must not destroy the damaged copy";
  }
}

// A save that cannot complete leaves the previous box whole.
TEST_F(FileBoxStoreTest, FailedSaveKeepsTheOldBox) {
  platform::FileBoxStore store(dir_);
  platform::Box box("hints");
  box.set("hints", 12);
  ASSERT_TRUE(store.save(box));
  const std::string before = readFile("hints.json");

  fs::create_directory(dir_ / "hints.json.tmp");  // the temporary file cannot be created
  box.set("hints", 11);
  EXPECT_FALSE(store.save(box));
  EXPECT_EQ(readFile("hints.json"), before);
  EXPECT_EQ(*store.load("hints")->get("hints"), 12);
}

TEST_F(FileBoxStoreTest, NamesThatCouldLeaveTheFolderAreRefused) {
  platform::FileBoxStore store(dir_ / "data");
  for (const std::string name : {"../escape", "a/b", "", ".hidden"}) {
    SCOPED_TRACE(name);
    platform::Box box(name);
    box.set("k", 1);
    EXPECT_FALSE(store.save(box));
    EXPECT_TRUE(store.load(name)->values().empty());
  }
  EXPECT_FALSE(fs::exists(dir_ / "escape.json"));
}

}  // namespace
