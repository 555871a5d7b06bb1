/*
 * Checks timers that fire through the main queue. A repeating timer fires on the main thread until
 * it is invalidated, a non-repeating one fires once and then reads as invalid, a block may
 * invalidate its own timer, and invalidating frees what the block captured. Each test installs a
 * pumped executor, so ticks happen only inside runUntil.
 */
#include "platform/core/RepeatingTimer.h"

#include <gtest/gtest.h>

#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"

using namespace pellora::platform;

TEST(RepeatingTimer, FiresOnTheMainThreadUntilInvalidated) {
  auto main = PumpedMainExecutor::install();
  int ticks = 0;
  bool allOnMain = true;
  auto timer = RepeatingTimer::schedule(0.005, true, [&](RepeatingTimer&) {
    ++ticks;
    allOnMain = allOnMain && MainQueue::isMainThread();
  });
  EXPECT_TRUE(main->runUntil([&] { return ticks >= 3; }, 5));
  timer->invalidate();
  const int stoppedAt = ticks;
  // Pumping 30 ms more, six periods of 5 ms, shows that no tick comes after invalidate.
  main->runUntil([] { return false; }, 0.03);
  EXPECT_EQ(ticks, stoppedAt);
  EXPECT_FALSE(timer->isValid());
  EXPECT_TRUE(allOnMain);
}

TEST(RepeatingTimer, NonRepeatingFiresOnceAndTimerCanStopItselfFromItsBlock) {
  auto main = PumpedMainExecutor::install();
  int once = 0;
  auto single = RepeatingTimer::schedule(0.001, false, [&](RepeatingTimer&) { ++once; });
  int selfStopped = 0;
  // The returned timer is discarded; the test expects it to go on firing until its own block
  // invalidates it on the second tick.
  RepeatingTimer::schedule(0.001, true, [&](RepeatingTimer& timer) {
    if (++selfStopped == 2) timer.invalidate();
  });
  EXPECT_TRUE(main->runUntil([&] { return once == 1 && selfStopped == 2; }, 5));
  main->runUntil([] { return false; }, 0.05);  // neither fires again
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(single->isValid());
  EXPECT_EQ(selfStopped, 2);
}

TEST(RepeatingTimer, InvalidatingReleasesWhatTheBlockHolds) {
  auto main = PumpedMainExecutor::install();
  auto held = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = held;
  auto timer = RepeatingTimer::schedule(0.001, true, [held](RepeatingTimer& self) {
    if (++*held == 2) self.invalidate();  // releases this very block while it runs
  });
  // From here the block's copy is the only owner of the int, so watch expiring proves that
  // invalidate released the block.
  held.reset();
  EXPECT_TRUE(main->runUntil([&] { return !timer->isValid(); }, 5));
  EXPECT_TRUE(watch.expired());
}
