#include "platform/time/idle_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Step = IdleWork::Step;

// A job that does `pieces` pieces, writing "NAME1", "NAME2", ... to `log`.
IdleWork::Job pieces(std::vector<std::string>& log, std::string name, int count) {
  return [&log, name, count, done = 0]() mutable {
    log.push_back(name + std::to_string(++done));
    return done < count ? Step::more : Step::done;
  };
}

TEST(IdleWork, RunsOnePieceACallInOrderAndEachOnce) {
  std::vector<std::string> log;
  IdleWork work;
  work.add(pieces(log, "a", 1));
  work.add(pieces(log, "b", 3));
  work.add(pieces(log, "c", 1));
  std::vector<std::size_t> seen;
  while (work.runOne()) seen.push_back(log.size());
  seen.push_back(log.size());
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2", "b3", "c1"}));
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 3, 4, 5})) << "one piece per call";
  EXPECT_TRUE(work.empty());
  EXPECT_FALSE(work.runOne());
  EXPECT_EQ(log.size(), 5u) << "nothing runs twice";
}

// A job waiting for something outside holds the jobs after it until it is woken, and then
// goes on from where it was.
TEST(IdleWork, AWaitingJobRunsAgainOnlyOnceWoken) {
  std::vector<std::string> log;
  bool arrived = false;
  IdleWork work;
  work.add([&] {
    log.push_back(arrived ? "used" : "asked");
    return arrived ? Step::done : Step::waiting;
  });
  work.add(pieces(log, "after", 1));

  EXPECT_FALSE(work.runOne());
  EXPECT_TRUE(work.waiting());
  EXPECT_FALSE(work.runOne());
  EXPECT_EQ(log, (std::vector<std::string>{"asked"})) << "not called again while waiting";

  work.wake();  // woken for something else: it looks, and waits again
  EXPECT_FALSE(work.runOne());
  arrived = true;
  work.wake();
  EXPECT_TRUE(work.runOne());
  EXPECT_FALSE(work.runOne());
  EXPECT_EQ(log, (std::vector<std::string>{"asked", "asked", "used", "after1"}));
  EXPECT_TRUE(work.empty());
}

}  // namespace
}  // namespace platform
