#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "platform/desktop/file_box_store.h"

namespace {

namespace fs = std::filesystem;

std::optional<long long> storedHints(const fs::path& dir) {
  platform::FileBoxStore store(dir);
  const auto value = store.load("hints")->get("hints");
  if (!value || !value->is_number_integer()) return std::nullopt;
  return value->get<long long>();
}

int temporaryFiles(const fs::path& dir) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    n += entry.path().filename().string().starts_with("hints.json.tmp");
  }
  return n;
}

// The child: saves "hints" as 1 more than what it finds, again and again, and after each save
// writes the value it saved to the pipe. Never returns.
[[noreturn]] void saveForever(const fs::path& dir, int report) {
  platform::FileBoxStore store(dir);
  auto box = store.load("hints");
  long long value = box->get("hints") ? box->get("hints")->get<long long>() : 0;
  while (true) {
    box->set("hints", ++value);
    if (!store.save(*box)) _exit(3);
    if (::write(report, &value, sizeof value) != sizeof value) _exit(4);
  }
}

// Reads every report the killed child left in the pipe; the last is the last save it finished.
std::optional<long long> lastReport(int pipe) {
  std::optional<long long> last;
  long long value = 0;
  while (::read(pipe, &value, sizeof value) == sizeof value) last = value;
  return last;
}

// A process saving the box in a loop is killed at 200 random moments. Each time, the box loads
// as the last value whose save had returned or the one being saved, never torn, empty or
// missing, and no damaged copy is ever made; the temporary file a kill may leave is ignored
// and removed by the next load.
TEST(BoxSaveCrash, KilledSaverLeavesOneOfTheLastTwoValues) {
  const fs::path dir =
      fs::temp_directory_path() / ("box-crash-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  std::mt19937 random(std::random_device{}());
  std::optional<long long> before;  // what the box held when this round's child started
  int staleTemporaries = 0;

  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      saveForever(dir, fds[1]);
    }
    ::close(fds[1]);
    // Once the child is saving, let it run for up to 3 ms more: long enough for many saves, and
    // a kill that can land anywhere in one.
    long long first = 0;
    ASSERT_EQ(::read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, status " << status;
    const long long saved = lastReport(fds[0]).value_or(first);
    ::close(fds[0]);

    staleTemporaries += temporaryFiles(dir);
    const std::optional<long long> loaded = storedHints(dir);
    ASSERT_TRUE(loaded.has_value()) << "the box was lost";
    EXPECT_TRUE(*loaded == saved || *loaded == saved + 1)
        << "loaded " << *loaded << " after the save of " << saved << " returned";
    EXPECT_GT(*loaded, before.value_or(0));
    EXPECT_EQ(temporaryFiles(dir), 0) << "the stale temporary file stayed";
    ASSERT_FALSE(fs::exists(dir / "hints.json.corrupt")) << "a kill left a damaged box";
    before = loaded;
  }
  std::cout << staleTemporaries << " of 200 kills left a temporary file behind\n";
  fs::remove_all(dir);
}

}  // namespace
