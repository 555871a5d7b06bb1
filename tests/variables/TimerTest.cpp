/*
 * Tests SmartTimerWrapper, which wraps a main-queue timer that calls a block at an interval,
 * either repeating or once. It also tests Clock, which reads the time from the replaceable
 * SystemClock and builds such timers. A PumpedMainExecutor makes the test thread the main thread,
 * so ticks happen only while runUntil pumps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Date.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PumpedMainExecutor.h"
#include "platform/core/SystemClock.h"
#include "toolkit/variables/Clock.h"
#include "toolkit/variables/SmartTimerWrapper.h"

using namespace pellora;
using platform::PumpedMainExecutor;
using Steady = std::chrono::steady_clock;

TEST(SmartTimerWrapper, KeepsFiringAtItsIntervalOnTheMainThreadUntilInvalidated) {
  auto main = PumpedMainExecutor::install();
  std::vector<Steady::time_point> ticks;
  bool allOnMain = true;
  const auto start = Steady::now();
  auto wrapper = SmartTimerWrapper::wrapTimer(0.02, true, [&](platform::RepeatingTimer& timer) {
    ticks.push_back(Steady::now());
    allOnMain = allOnMain && platform::MainQueue::isMainThread() && timer.isValid();
  });
  EXPECT_TRUE(main->runUntil([&] { return ticks.size() >= 4; }, 5));
  EXPECT_TRUE(allOnMain);
  // The fourth tick is due 4 × 0.02 s = 80 ms after start, so an earlier one would mean the timer
  // fired ahead of its interval.
  EXPECT_GE(ticks[3] - start, std::chrono::milliseconds(80)) << "never ahead of its rhythm";

  // Invalidated and dropped, the wrapper is freed and its block not called again.
  const std::weak_ptr<SmartTimerWrapper> watch = wrapper;
  wrapper->timer->invalidate();
  wrapper.reset();
  const size_t stoppedAt = ticks.size();
  // Pumping 0.06 s, three intervals, shows that no further tick comes.
  main->runUntil([] { return false; }, 0.06);
  EXPECT_EQ(ticks.size(), stoppedAt);
  EXPECT_TRUE(watch.expired());
}

TEST(SmartTimerWrapper, NonRepeatingFiresOnceAndLivesWithoutItsOwner) {
  auto main = PumpedMainExecutor::install();
  int fired = 0;
  // The returned wrapper is discarded, yet the timer still fires once.
  SmartTimerWrapper::wrapTimer(0.005, false, [&](platform::RepeatingTimer&) { ++fired; });
  EXPECT_TRUE(main->runUntil([&] { return fired > 0; }, 5));
  main->runUntil([] { return false; }, 0.05);  // and not again
  EXPECT_EQ(fired, 1);
}

TEST(Clock, RunsAtTheSystemClockRate) {
  double system = 1000.0;
  platform::SystemClock::replace([&] { return platform::Date{system}; });
  const double before = Clock::now();
  system += 12.5;
  // Clock::now follows the replaced system clock second for second: 1012.5 − 1000 = 12.5.
  EXPECT_DOUBLE_EQ(Clock::now() - before, 12.5);
  EXPECT_DOUBLE_EQ(Clock::nowAsDate().timeIntervalSinceReferenceDate, Clock::now());
  EXPECT_EQ(Clock::translateDurationForSystemClock(5), 5);
  platform::SystemClock::replace({});

  auto main = PumpedMainExecutor::install();
  int fired = 0;
  auto wrapper = Clock::timerWithSimulatedTimeInterval(0.005, false, [&](platform::RepeatingTimer&) { ++fired; });
  // The simulated interval reaches the timer unchanged, since duration translation is the identity
  // here.
  EXPECT_EQ(wrapper->timer->interval(), 0.005);
  EXPECT_TRUE(main->runUntil([&] { return fired == 1; }, 5));
}
