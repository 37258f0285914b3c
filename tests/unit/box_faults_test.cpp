// The file box store under faults that strike a sound box: a read error, no read rights, a
// file system without locks, copies of the game racing on one damaged box, a key given twice,
// a folder whose listing fails part way.
// The counters are loaded through the real store; the last good value must survive and
// nothing may be left behind.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "app/stored_counters.h"
#include "platform/desktop/file_box_store.h"
#include "support/recording_system.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;

// A first launch's value of a counter, as the console shows it and as its box is saved.
const std::string kShown = std::to_string(app::kCounterDefault);
const std::string kSavedDefault = "{\"hints\":" + kShown + "}\n";

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

platform::BoundedRead failedRead(int error) {
  platform::BoundedRead read;
  read.problem = platform::ReadProblem::unreadable;
  read.error = error;
  return read;
}

struct Fault {
  std::string label;
  std::string hintsBefore;  // hints.json as the launch finds it; skips and removes hold 9 and 8
  // Given the folder, the calls the store makes instead of the real ones.
  std::function<platform::BoxFileCalls(const fs::path& dir)> calls;
  std::vector<std::string> console;
  std::string hintsAfterLaunch;  // hints.json once start-up is done
  std::string keptAside;         // what hints.json.corrupt holds; empty: there is none
  bool laterSaveLands;           // a hint spent afterwards reaches the file
  std::string warning;           // a part of what the store said on standard error
};

platform::BoxFileCalls failingFirstRead(const fs::path& dir, int error, int times) {
  platform::BoxFileCalls calls;
  auto left = std::make_shared<int>(times);
  calls.read = [dir, error, left](const fs::path& file, std::size_t max) {
    if (file == dir / "hints.json" && *left != 0) {
      --*left;
      return failedRead(error);
    }
    return platform::readBoundedFile(file, max);
  };
  return calls;
}

// Another copy of the game reads the same damaged box at the same time and moves it aside
// first; with `savesAfter` it has also saved its default since.
platform::BoxFileCalls racedBy(const fs::path& dir, bool savesAfter) {
  platform::BoxFileCalls calls;
  calls.read = [dir, savesAfter](const fs::path& file, std::size_t max) {
    platform::BoundedRead read = platform::readBoundedFile(file, max);
    if (file == dir / "hints.json" && fs::exists(file)) {
      fs::rename(file, dir / "hints.json.corrupt");
      if (savesAfter) writeFile(file, kSavedDefault);
    }
    return read;
  };
  return calls;
}

class BoxFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("box-faults-" + std::to_string(std::random_device{}()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Folder entries other than the three boxes and what was kept aside.
  std::vector<std::string> litter() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "skips.json" && name != "removes.json" && name != "hints.json" &&
          name != "hints.json.corrupt") {
        names.push_back(name);
      }
    }
    return names;
  }

  fs::path dir_;
};

TEST_F(BoxFaults, TheLastGoodValueSurvivesAndNothingIsLeftBehind) {
  const auto noFault = [](const fs::path&) { return platform::BoxFileCalls{}; };
  const auto noLocks = [](const fs::path&) {
    platform::BoxFileCalls calls;
    calls.lock = [](int, int) {
      errno = ENOLCK;
      return -1;
    };
    return calls;
  };
  const std::vector<Fault> faults = {
      {"read-error-once",
       "{\"hints\":7}",
       [](const fs::path& dir) { return failingFirstRead(dir, EIO, 1); },
       {"9", "8", "nil", kShown},
       "{\"hints\":7}",
       "",
       true,
       "hints.json: cannot be read (Input/output error): left as it is, and counted as absent"},
      {"no-read-rights",
       "{\"hints\":7}",
       [](const fs::path& dir) { return failingFirstRead(dir, EACCES, -1); },
       {"9", "8", "nil", kShown},
       "{\"hints\":7}",
       "",
       true,
       "hints.json: cannot be read (Permission denied)"},
      {"no-locks", "{\"hints\":7}", noLocks, {"9", "8", "7"}, "{\"hints\":7}", "", false, ""},
      {"no-locks-on-a-fresh-box",
       "",
       noLocks,
       {"9", "8", "nil", kShown},
       "",
       "",
       false,
       "hints.json: cannot be locked: No locks available"},
      {"raced-on-a-damaged-box",
       "{\"hints\": 4",
       [](const fs::path& dir) { return racedBy(dir, false); },
       {"9", "8", "nil", kShown},
       kSavedDefault,
       "{\"hints\": 4",
       true,
       "hints.json: not valid JSON; another copy of the game has kept it aside"},
      {"raced-and-saved-since",
       "{\"hints\": 4",
       [](const fs::path& dir) { return racedBy(dir, true); },
       {"9", "8", "nil", kShown},
       kSavedDefault,
       "{\"hints\": 4",
       true,
       "another copy of the game has kept it aside"},
      {"repeated-key",
       "{\"hints\":3,\"hints\":49}",
       noFault,
       {"9", "8", "nil", kShown},
       kSavedDefault,
       "{\"hints\":3,\"hints\":49}",
       true,
       "hints.json: a key appears more than once, kept aside as hints.json.corrupt"},
      {"repeated-key-deeper-in",
       "{\"hints\":3,\"more\":{\"a\":1,\"a\":2}}",
       noFault,
       {"9", "8", "nil", kShown},
       kSavedDefault,
       "{\"hints\":3,\"more\":{\"a\":1,\"a\":2}}",
       true,
       "a key appears more than once"},
      {"same-key-in-two-objects",
       "{\"hints\":3,\"a\":{\"hints\":1},\"b\":{\"hints\":2}}",
       noFault,
       {"9", "8", "3"},
       "{\"hints\":3,\"a\":{\"hints\":1},\"b\":{\"hints\":2}}",
       "",
       true,
       ""},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.label);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    writeFile(dir_ / "skips.json", "{\"skips\":9}");
    writeFile(dir_ / "removes.json", "{\"removes\":8}");
    if (!f.hintsBefore.empty()) writeFile(dir_ / "hints.json", f.hintsBefore);
    platform::FileBoxStore store(dir_, f.calls(dir_));
    test_support::RecordingSystem console;
    app::GameState state;

    testing::internal::CaptureStderr();
    app::loadStoredCounters(store, console, state);
    const std::string warnings = testing::internal::GetCapturedStderr();

    EXPECT_THAT(console.lines, ElementsAreArray(f.console));
    EXPECT_NE(warnings.find(f.warning), std::string::npos) << warnings;
    EXPECT_EQ(fs::exists(dir_ / "hints.json") ? readFile(dir_ / "hints.json") : "",
              f.hintsAfterLaunch);
    EXPECT_EQ(fs::exists(dir_ / "hints.json.corrupt") ? readFile(dir_ / "hints.json.corrupt") : "",
              f.keptAside);
    EXPECT_THAT(litter(), ::testing::IsEmpty());
    EXPECT_EQ(readFile(dir_ / "skips.json"), "{\"skips\":9}");

    state.Hints.store(6);  // a hint spent
    if (f.laterSaveLands) {
      EXPECT_EQ(platform::FileBoxStore(dir_).load("hints")->get("hints"), nlohmann::json(6));
    } else {
      EXPECT_EQ(fs::exists(dir_ / "hints.json") ? readFile(dir_ / "hints.json") : "",
                f.hintsAfterLaunch);
    }
    EXPECT_THAT(litter(), ::testing::IsEmpty());
  }
}

// The data folder's listing breaks off with a read error (a failing disk, a stale network
// handle) while start-up clears the temporary files: the listing's descriptor is swapped for
// one that is no folder, so the next step of the listing fails for real. Start-up goes on
// with the box as stored, says so in one line, and later saves land.
TEST_F(BoxFaults, AListingThatFailsPartWayStillStarts) {
  writeFile(dir_ / "skips.json", "{\"skips\":9}");
  writeFile(dir_ / "removes.json", "{\"removes\":8}");
  writeFile(dir_ / "hints.json", "{\"hints\":7}");
  writeFile(dir_ / "hints.json.tmp.1-1", "{\"hints\":6");  // a killed save's
  platform::BoxFileCalls calls;
  bool broken = false;
  const fs::path folder = fs::canonical(dir_);  // as the descriptor's link names it
  calls.lock = [&folder, &broken](int fd, int operation) {
    for (const auto& open : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (broken || fs::read_symlink(open.path(), error) != folder) continue;
      const int listing = std::stoi(open.path().filename().string());
      const int notAFolder = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      broken = ::dup2(notAFolder, listing) == listing;
      ::close(notAFolder);
    }
    return ::flock(fd, operation);
  };
  platform::FileBoxStore store(dir_, calls);
  test_support::RecordingSystem console;
  app::GameState state;

  testing::internal::CaptureStderr();
  app::loadStoredCounters(store, console, state);
  const std::string warnings = testing::internal::GetCapturedStderr();

  ASSERT_TRUE(broken) << "the listing was never found";
  EXPECT_THAT(console.lines, ElementsAreArray({"9", "8", "7"}));
  EXPECT_NE(warnings.find(dir_.string() + ": cannot be listed to its end (Not a directory)"),
            std::string::npos)
      << warnings;
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
  EXPECT_EQ(readFile(dir_ / "hints.json"), "{\"hints\":7}");
  state.Hints.store(6);
  EXPECT_EQ(platform::FileBoxStore(dir_).load("hints")->get("hints"), nlohmann::json(6));
  EXPECT_THAT(litter(), ::testing::IsEmpty());
}

}  // namespace
