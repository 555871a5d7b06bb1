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
  RepeatingTimer::schedule(0.001, true, [&](RepeatingTimer& timer) {
    if (++selfStopped == 2) timer.invalidate();
  });
  main->runUntil([] { return false; }, 0.05);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(single->isValid());
  EXPECT_EQ(selfStopped, 2);
}
