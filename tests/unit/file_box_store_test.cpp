#include "platform/desktop/file_box_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

  // How many entries of the folder have names starting with prefix.
  int entriesStartingWith(const std::string& prefix) const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      n += entry.path().filename().string().starts_with(prefix);
    }
    return n;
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
  EXPECT_EQ(entriesStartingWith("hints.json.tmp"), 0);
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

// A save that cannot complete leaves the previous box whole and no temporary file behind. The
// tests run as root, which no permission stops: a file size limit makes the write fail.
TEST_F(FileBoxStoreTest, FailedSaveKeepsTheOldBox) {
  platform::FileBoxStore store(dir_);
  platform::Box box("hints");
  box.set("hints", 12);
  ASSERT_TRUE(store.save(box));
  const std::string before = readFile("hints.json");

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit tiny{1, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    box.set("hints", 11);
    _exit(store.save(box) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the save did not report its failure";
  EXPECT_EQ(readFile("hints.json"), before);
  EXPECT_EQ(entriesStartingWith("hints.json.tmp"), 0);
  EXPECT_EQ(*store.load("hints")->get("hints"), 12);
}

// A number written out can be longer than it was read (1e15 is 1000000000000000.0): a box
// that loads may not fit once saved, and a save the next launch would refuse is not made.
TEST_F(FileBoxStoreTest, ABoxTooLargeOnceWrittenIsNotSavedOverTheStoredOne) {
  std::string pad;
  while (pad.size() < 60000) pad += "1e15,";
  const std::string stored = "{\"hints\":43,\"x\":[" + pad + "1]}";
  ASSERT_LE(stored.size(), platform::FileBoxStore::kMaxBoxBytes);
  writeFile("hints.json", stored);
  platform::FileBoxStore store(dir_);
  auto box = store.load("hints");
  ASSERT_EQ(*box->get("hints"), 43);

  box->set("hints", 42);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.save(*box));
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find((dir_ / "hints.json").string() + ": not saved: "), std::string::npos)
      << warning;
  EXPECT_EQ(readFile("hints.json"), stored);
  EXPECT_EQ(entriesStartingWith("hints.json.tmp"), 0);
  EXPECT_EQ(*store.load("hints")->get("hints"), 43);
}

// Start-up removes the temporary files that killed saves left, and never one a live save of
// another copy of the game is writing (it holds a lock on it until its rename).
TEST_F(FileBoxStoreTest, StartUpRemovesOnlyTemporaryFilesNoLiveSaveOwns) {
  struct Entry {
    std::string name;
    bool locked;
  };
  const std::vector<Entry> entries = {
      {"hints.json.tmp", false},       // an older build's name
      {"hints.json.tmp.77-1", false},  // a killed save's
      {"hints.json.tmp.78-2", true},   // a live save's
      {"hints.json.tmp", true},        // a live save of an older build
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name + (e.locked ? " locked" : " unlocked"));
    writeFile("hints.json", "{\"hints\":7}");
    writeFile(e.name, "{\"hints\":6");
    const int fd = ::open((dir_ / e.name).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    if (e.locked) {
      ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    }
    platform::FileBoxStore store(dir_);
    EXPECT_EQ(*store.load("hints")->get("hints"), 7);
    EXPECT_EQ(fs::exists(dir_ / e.name), e.locked);
    ::close(fd);
    store.load("hints");
    EXPECT_FALSE(fs::exists(dir_ / e.name)) << "left once its writer is gone";
  }
}

// The temporary name is the save's own: whatever holds the names other saves used (an older
// build's, a link, a folder with files in it) neither blocks a save nor is written through. An
// entry that is not a file is reported once a launch and left alone.
TEST_F(FileBoxStoreTest, SavesGoOnWhateverHoldsTheOldTemporaryName) {
  writeFile("elsewhere", "untouched");
  fs::create_symlink(dir_ / "elsewhere", dir_ / "hints.json.tmp.1-1");
  fs::create_directories(dir_ / "hints.json.tmp" / "inside");
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    platform::FileBoxStore store(dir_);
    testing::internal::CaptureStderr();
    auto box = store.load("hints");
    box->set("hints", 40 + launch);
    EXPECT_TRUE(store.save(*box));
    EXPECT_TRUE(store.save(*box));
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings, "box store: " + (dir_ / "hints.json.tmp").string() +
                            ": a stray entry where only temporary files go; left as it is\n");
    EXPECT_EQ(*platform::FileBoxStore(dir_).load("hints")->get("hints"), 40 + launch);
  }
  EXPECT_EQ(readFile("elsewhere"), "untouched");
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "hints.json.tmp.1-1")));
  EXPECT_TRUE(fs::exists(dir_ / "hints.json.tmp" / "inside"));
}

// Many stray entries are said in one line, not one each.
TEST_F(FileBoxStoreTest, ManyStrayEntriesAreSaidInOneLine) {
  for (int i = 0; i < 50; ++i) {
    fs::create_directories(dir_ / ("hints.json.tmp." + std::to_string(i) + "-0") / "inside");
  }
  platform::FileBoxStore store(dir_);
  testing::internal::CaptureStderr();
  store.load("hints");
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
  EXPECT_NE(warnings.find("and 49 more: stray entries where only temporary files go"),
            std::string::npos)
      << warnings;
}

// Every slot but the last taken, and the last one a link out of the folder: the copy kept
// aside replaces the link and the file outside is never written.
TEST_F(FileBoxStoreTest, KeptAsideCopiesNeverFollowALinkOutOfTheFolder) {
  const fs::path outside = dir_.string() + "-outside";
  for (const bool wrongType : {true, false}) {
    SCOPED_TRACE(wrongType ? "a wrong-typed box, copied" : "a damaged box, moved");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(outside) << "outside";
    for (const char* slot : {".corrupt", ".corrupt.2", ".corrupt.3", ".corrupt.4"}) {
      writeFile(std::string("hints.json") + slot, "earlier");
    }
    fs::create_symlink(outside, dir_ / "hints.json.corrupt.5");
    const std::string bytes = wrongType ? "{\"hints\":\"12\"}" : "{\"hints\":";
    writeFile("hints.json", bytes);
    platform::FileBoxStore store(dir_);
    store.load("hints");
    if (wrongType) store.keepAside("hints", "\"hints\" is not a whole number");
    EXPECT_EQ(readFile(outside.string()), "outside") << "written through the link";
    EXPECT_FALSE(fs::is_symlink(dir_ / "hints.json.corrupt.5"));
    EXPECT_EQ(readFile("hints.json.corrupt.5"), bytes);
    EXPECT_EQ(entriesStartingWith("hints.json.tmp"), 0);
  }
  fs::remove(outside);
}

// When the box cannot be kept aside (the last slot is a folder), the box is never saved over:
// the game plays on the default in memory, and says so.
TEST_F(FileBoxStoreTest, ABoxThatCannotBeKeptAsideIsNotOverwritten) {
  for (const bool wrongType : {true, false}) {
    SCOPED_TRACE(wrongType ? "a wrong-typed box" : "a damaged box");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* slot : {".corrupt", ".corrupt.2", ".corrupt.3", ".corrupt.4"}) {
      writeFile(std::string("hints.json") + slot, "earlier");
    }
    fs::create_directories(dir_ / "hints.json.corrupt.5" / "full");
    const std::string bytes = wrongType ? "{\"hints\":2.5}" : "{\"hints\":";
    writeFile("hints.json", bytes);
    platform::FileBoxStore store(dir_);
    testing::internal::CaptureStderr();
    auto box = store.load("hints");
    if (wrongType) store.keepAside("hints", "\"hints\" is not a whole number");
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("could not be kept aside"), std::string::npos) << warning;
    EXPECT_NE(warning.find("the game plays on the default in memory"), std::string::npos)
        << warning;
    box->set("hints", 50);
    EXPECT_FALSE(store.save(*box));
    EXPECT_EQ(readFile("hints.json"), bytes);
    EXPECT_TRUE(fs::exists(dir_ / "hints.json.corrupt.5" / "full"));
    // Another box of the same store is saved as usual.
    platform::Box skips("skips");
    skips.set("skips", 50);
    EXPECT_TRUE(store.save(skips));
  }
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
