/*
 * Checks that a concurrent queue runs ordinary blocks side by side, and that a barrier block waits
 * for every earlier block, runs with nothing else beside it and holds back every later one. The
 * syncBarrier call at the end of each test waits until the blocks queued before it have finished,
 * so the shared atomics can be read afterwards.
 */
#include "platform/core/ConcurrentQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace pellora::platform;

TEST(ConcurrentQueue, BlocksRunSideBySide) {
  ConcurrentQueue queue("test.concurrent", 4);
  std::promise<void> firstStarted;
  std::promise<void> secondStarted;
  std::atomic<bool> bothMet{false};
  // Each block waits for the other: this finishes only when they run at the same time.
  queue.async([&] {
    firstStarted.set_value();
    // The five second limit makes a queue that runs one block at a time fail the test instead of
    // hanging it.
    if (secondStarted.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready) bothMet = true;
  });
  queue.async([&] {
    secondStarted.set_value();
    firstStarted.get_future().wait();
  });
  queue.syncBarrier([] {});
  EXPECT_TRUE(bothMet);
}

TEST(ConcurrentQueue, BarrierRunsAloneBetweenWhatCameBeforeAndAfter) {
  ConcurrentQueue queue("test.barrier", 4);
  std::atomic<int> active{0};
  std::atomic<int> finishedBefore{0};
  std::atomic<bool> barrierSawOthers{false};
  std::atomic<bool> laterSawBarrierUnfinished{false};
  std::atomic<bool> barrierDone{false};
  for (int i = 0; i < 8; ++i) {
    queue.async([&] {
      ++active;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      --active;
      ++finishedBefore;
    });
  }
  queue.asyncBarrier([&] {
    // An earlier block still running or not yet finished leaves active above zero or
    // finishedBefore below 8.
    if (active != 0 || finishedBefore != 8) barrierSawOthers = true;
    ++active;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Having raised active for itself, the barrier must still read 1 after its sleep if no later
    // block started beside it.
    if (active != 1) barrierSawOthers = true;
    --active;
    barrierDone = true;
  });
  for (int i = 0; i < 8; ++i) {
    queue.async([&] {
      if (!barrierDone) laterSawBarrierUnfinished = true;
    });
  }
  // sync hands the block's result back to the caller; this block is queued behind the later ones.
  const int result = queue.sync([&] { return 7; });
  EXPECT_EQ(result, 7);
  queue.syncBarrier([] {});
  EXPECT_FALSE(barrierSawOthers);
  EXPECT_FALSE(laterSawBarrierUnfinished);
}
