/*
 * Tests Debouncer, whose run call schedules only the latest action it was given on the main queue,
 * after its delay in seconds. Earlier actions given in the meantime do not run. A
 * PumpedMainExecutor is installed so the test thread acts as the main thread and runs queued work
 * only inside drain and runUntil. Timing is checked against steady_clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"
#include "toolkit/variables/Debouncer.h"

using namespace pellora;
using platform::MainQueue;
using platform::PumpedMainExecutor;
using Clock = std::chrono::steady_clock;

TEST(Debouncer, RunsOnlyTheLatestActionOnTheMainQueueAfterItsDelay) {
  auto main = PumpedMainExecutor::install();
  Debouncer debouncer(0.05);
  std::vector<int> ran;
  bool onMain = false;
  Clock::time_point ranAt;
  debouncer.run([&] { ran.push_back(1); });
  debouncer.run([&] { ran.push_back(2); });
  const auto lastCall = Clock::now();
  debouncer.run([&] {
    ran.push_back(3);
    onMain = MainQueue::isMainThread();
    ranAt = Clock::now();
  });
  main->drain();
  // The emptiness check is made only when under 40 ms have passed since the last call, so a slow
  // machine cannot fail it once the 50 ms delay has gone by.
  if (Clock::now() - lastCall < std::chrono::milliseconds(40)) {
    EXPECT_TRUE(ran.empty()) << "nothing runs before the delay";
  }
  EXPECT_TRUE(main->runUntil([&] { return !ran.empty(); }, 5));
  // Pumping a further 0.1 s with no stop condition gives any superseded action that was still
  // queued a chance to show up.
  main->runUntil([] { return false; }, 0.1);
  EXPECT_EQ(ran, std::vector<int>{3});
  EXPECT_TRUE(onMain);
  EXPECT_GE(ranAt - lastCall, std::chrono::milliseconds(50));

  // A later call after the action ran schedules normally; nothing else runs.
  debouncer.run([&] { ran.push_back(4); });
  EXPECT_TRUE(main->runUntil([&] { return ran.size() == 2; }, 5));
  main->runUntil([] { return false; }, 0.1);
  EXPECT_EQ(ran, (std::vector<int>{3, 4}));
}

TEST(Debouncer, SchedulesNothingUntilCalled) {
  auto main = PumpedMainExecutor::install();
  Debouncer debouncer(0.01);
  EXPECT_EQ(main->pendingCount(), 0u);
}

TEST(Debouncer, ActionOfAGoneDebouncerNeverRuns) {
  auto main = PumpedMainExecutor::install();
  bool ran = false;
  {
    Debouncer debouncer(0.01);
    // The debouncer is destroyed while this action is still pending.
    debouncer.run([&ran] { ran = true; });
  }
  // Due after the gone action would have been: once it has run, that one has had its turn.
  bool later = false;
  MainQueue::asyncAfter(0.03, [&later] { later = true; });
  EXPECT_TRUE(main->runUntil([&] { return later; }, 5));
  EXPECT_FALSE(ran);
}
