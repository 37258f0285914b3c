#include "platform/desktop/file_box_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "platform/files/json_text.h"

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

std::string nested(int depth) {
  return "{\"skips\":\"x\",\"d\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

struct Damage {
  std::string label;
  std::function<void(const fs::path& file)> make;
  bool keepsBytes;  // the copy kept aside can be read back as the same bytes
};

void write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Each damaged file loads as an empty box, without blocking or reading without end, and what
// was there is moved aside untouched; a save afterwards leaves that copy alone.
TEST_F(FileBoxStoreTest, DamagedFilesLoadEmptyAndAreKeptAside) {
  const auto bytes = [](std::string b) { return [b](const fs::path& f) { write(f, b); }; };
  const std::vector<Damage> cases = {
      {"truncated", bytes("{\"hints\": 4"), true},
      {"garbage", bytes("\x01\x02not json at all"), true},
      {"empty", bytes(""), true},
      {"not-an-object", bytes("[1, 2, 3]"), true},
      {"bare-number", bytes("42"), true},
      {"nested-100000-deep", bytes(nested(100000)), true},
      {"nested-just-too-deep", bytes(nested(platform::kMaxJsonDepth)), true},
      {"bytes-after-a-nul", bytes(std::string("{\"hints\":4}\0{\"x\":[", 15)), true},
      {"over-the-size-cap",
       bytes("{\"hints\":4,\"pad\":\"" + std::string(platform::FileBoxStore::kMaxBoxBytes, ' ') +
             "\"}"),
       true},
      {"symlink-to-dev-zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, false},
      {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, false},
      {"directory", [](const fs::path& f) { fs::create_directory(f); }, false},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(dir_ / "hints.json");
    const std::string before = c.keepsBytes ? readFile("hints.json") : "";
    platform::FileBoxStore store(dir_);
    auto box = store.load("hints");
    EXPECT_TRUE(box->values().empty());
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "hints.json")));
    ASSERT_TRUE(fs::exists(fs::symlink_status(dir_ / "hints.json.corrupt")));
    if (c.keepsBytes) {
      EXPECT_EQ(readFile("hints.json.corrupt"), before);
    }

    box->set("hints", 50);
    ASSERT_TRUE(store.save(*box));
    EXPECT_EQ(*store.load("hints")->get("hints"), 50);
    if (c.keepsBytes) {
      EXPECT_EQ(readFile("hints.json.corrupt"), before) << "a save must not destroy the copy";
    }
  }
}

// The deepest nesting the game accepts still loads as a box.
TEST_F(FileBoxStoreTest, NestingUpToTheCapLoads) {
  writeFile("skips.json", nested(platform::kMaxJsonDepth - 1));
  platform::FileBoxStore store(dir_);
  EXPECT_EQ(*store.load("skips")->get("skips"), "x");
  EXPECT_FALSE(fs::exists(dir_ / "skips.json.corrupt"));
}

// A second and later damaged box does not overwrite the earlier copies; once every slot is
// taken, the last one holds the newest and the earliest stay.
TEST_F(FileBoxStoreTest, DamagedCopiesAreNumberedAndBounded) {
  platform::FileBoxStore store(dir_);
  const int copies = platform::FileBoxStore::kAsideCopies;
  for (int i = 1; i <= copies + 2; ++i) {
    writeFile("hints.json", "damaged " + std::to_string(i));
    store.load("hints");
  }
  EXPECT_EQ(readFile("hints.json.corrupt"), "damaged 1");
  for (int i = 2; i < copies; ++i) {
    EXPECT_EQ(readFile("hints.json.corrupt." + std::to_string(i)), "damaged " + std::to_string(i));
  }
  EXPECT_EQ(readFile("hints.json.corrupt." + std::to_string(copies)),
            "damaged " + std::to_string(copies + 2));
  EXPECT_FALSE(fs::exists(dir_ / ("hints.json.corrupt." + std::to_string(copies + 1))));
}

// A box the game cannot use a value of is copied aside on request, and the box stays in place.
TEST_F(FileBoxStoreTest, KeepAsideCopiesTheBoxAsStored) {
  const std::string bytes = "{\"skips\":\"12\",\"keep\":\"me\"}";
  writeFile("skips.json", bytes);
  platform::FileBoxStore store(dir_);
  auto box = store.load("skips");
  store.keepAside("skips", "\"skips\" is not a whole number");
  EXPECT_EQ(readFile("skips.json.corrupt"), bytes);
  box->set("skips", 50);
  ASSERT_TRUE(store.save(*box));
  EXPECT_EQ(readFile("skips.json.corrupt"), bytes);
  EXPECT_EQ(*store.load("skips")->get("keep"), "me");
}

// What a save killed before its rename leaves behind is never read and goes at the next load.
TEST_F(FileBoxStoreTest, StaleTemporaryFileIsIgnoredAndCleaned) {
  writeFile("hints.json", "{\"hints\":7}");
  writeFile("hints.json.tmp", "{\"hints\":6");
  platform::FileBoxStore store(dir_);
  EXPECT_EQ(*store.load("hints")->get("hints"), 7);
  EXPECT_FALSE(fs::exists(dir_ / "hints.json.tmp"));
}

// A temporary file that is a symlink is replaced, never written through.
TEST_F(FileBoxStoreTest, SaveNeverWritesThroughALeftoverSymlink) {
  writeFile("elsewhere", "untouched");
  fs::create_symlink(dir_ / "elsewhere", dir_ / "hints.json.tmp");
  platform::FileBoxStore store(dir_);
  platform::Box box("hints");
  box.set("hints", 3);
  ASSERT_TRUE(store.save(box));
  EXPECT_EQ(readFile("elsewhere"), "untouched");
  EXPECT_EQ(*store.load("hints")->get("hints"), 3);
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
