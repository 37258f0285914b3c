/*
 * Checks when deferred actions run relative to the callbacks that request them. Outside a callback
 * an action runs at once; inside one it joins a queue that is drained in order when the outermost
 * callback returns. Each test appends to a shared log, whose order is the evidence, and the last
 * two check that an exception neither loses queued work nor leaves the object stuck inside a
 * callback.
 */
#include "platform/time/deferred_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

class DeferredActionsTest : public ::testing::Test {
 protected:
  std::function<void()> note(std::string what) {
    return [this, what] { log.push_back(what); };
  }

  platform::DeferredActions deferred;
  std::vector<std::string> log;
};

TEST_F(DeferredActionsTest, OutsideACallbackRunsAtOnce) {
  deferred.defer(note("now"));
  log.push_back("after");
  EXPECT_THAT(log, ElementsAre("now", "after"));
}

TEST_F(DeferredActionsTest, InsideACallbackWaitsUntilItReturnsInOrder) {
  deferred.runCallback([&] {
    deferred.defer(note("first"));
    deferred.defer(note("second"));
    log.push_back("callback");
  });
  EXPECT_THAT(log, ElementsAre("callback", "first", "second"));
}

TEST_F(DeferredActionsTest, NestedCallbacksDrainOnlyAtTheOutermost) {
  deferred.runCallback([&] {
    deferred.runCallback([&] {
      deferred.defer(note("inner request"));
      log.push_back("inner");
    });
    log.push_back("outer");
    // The inner callback has already returned here; its end must not mark the outer one as
    // finished.
    EXPECT_TRUE(deferred.inCallback());
  });
  EXPECT_THAT(log, ElementsAre("inner", "outer", "inner request"));
  EXPECT_FALSE(deferred.inCallback());
}

TEST_F(DeferredActionsTest, WhatADrainedActionDefersRunsAfterIt) {
  deferred.runCallback([&] {
    deferred.defer([&] {
      EXPECT_TRUE(deferred.inCallback());
      // A drain counts as being in a callback, so this request goes behind B, which is already
      // queued, instead of running in the middle of A.
      deferred.defer(note("made by A"));
      log.push_back("A");
    });
    deferred.defer(note("B"));
  });
  EXPECT_THAT(log, ElementsAre("A", "B", "made by A"));
}

TEST_F(DeferredActionsTest, ActionRunNowStillDefersWhatItRequests) {
  deferred.defer([&] {
    deferred.defer(note("requested"));
    log.push_back("action");
  });
  EXPECT_THAT(log, ElementsAre("action", "requested"));
}

TEST_F(DeferredActionsTest, ThrowingCallbackLeavesTheScopeAndKeepsTheQueue) {
  EXPECT_THROW(deferred.runCallback([&] {
    deferred.defer(note("queued before the throw"));
    throw std::runtime_error("handler failed");
  }),
               std::runtime_error);
  EXPECT_FALSE(deferred.inCallback());
  // The action left over from the failed callback runs before the new one, which keeps the order
  // of requests.
  deferred.defer(note("next"));
  EXPECT_THAT(log, ElementsAre("queued before the throw", "next"));
}

TEST_F(DeferredActionsTest, ThrowingDrainedActionLetsTheRestRunLater) {
  EXPECT_THROW(deferred.runCallback([&] {
    deferred.defer([] { throw std::runtime_error("request failed"); });
    deferred.defer(note("later"));
  }),
               std::runtime_error);
  EXPECT_FALSE(deferred.inCallback());
  // An empty callback is enough to drain what is left. The action that threw is gone from the
  // queue, or it would throw again here.
  deferred.runCallback([] {});
  EXPECT_THAT(log, ElementsAre("later"));
}

}  // namespace
