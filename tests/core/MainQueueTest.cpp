/*
 * Checks the main-thread queue against a pumped executor that runs queued work only when the test
 * calls drain or runUntil. It covers FIFO order, including work posted during a drain, and delayed
 * work running by deadline and never early. It also covers cancelling queued and delayed items,
 * and posting from another thread, where sync blocks the worker until the main thread has run the
 * block.
 */
#include "platform/core/MainQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/PumpedMainExecutor.h"

using namespace pellora::platform;

class MainQueueTest : public testing::Test {
 protected:
  // A fresh executor is installed for each test; the tests rely on it holding posted work until
  // they pump it.
  std::shared_ptr<PumpedMainExecutor> main = PumpedMainExecutor::install();
};

TEST_F(MainQueueTest, RunsWorkInOrderOnlyWhenPumped) {
  std::vector<int> order;
  MainQueue::async([&] {
    order.push_back(1);
    MainQueue::async([&] { order.push_back(3); });  // posted while draining: runs in the same drain
  });
  MainQueue::async([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  // Three items ran: the two posted first, then the one the first posted while it ran.
  EXPECT_EQ(main->drain(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainQueueTest, DelayedWorkRunsByDeadlineNotBefore) {
  using Clock = std::chrono::steady_clock;
  std::vector<int> order;
  std::vector<Clock::duration> after;  // the time from posting to each run
  const auto posted = Clock::now();
  // The longest delay is posted first, so the order 1, 2 shows that deadlines, not posting order,
  // decide which runs first.
  MainQueue::asyncAfter(0.06, [&] {
    order.push_back(2);
    after.push_back(Clock::now() - posted);
  });
  MainQueue::asyncAfter(0.02, [&] {
    order.push_back(1);
    after.push_back(Clock::now() - posted);
  });
  // drain runs only what is due. The delayed items wait for runUntil, which pumps until both have
  // run or 60 seconds pass.
  main->drain();
  EXPECT_TRUE(main->runUntil([&] { return order.size() == 2; }, 60));
  ASSERT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_GE(after[0], std::chrono::milliseconds(20));
  EXPECT_GE(after[1], std::chrono::milliseconds(60));
}

TEST_F(MainQueueTest, CancelledWorkItemsNeverRun) {
  bool ran = false;
  auto later = MainQueue::asyncAfter(0.01, [&] { ran = true; });
  auto item = WorkItem::make([&] { ran = true; });
  MainQueue::async(item);
  item->cancel();
  later->cancel();
  // A condition that is never true makes runUntil pump the whole 0.05 s and return false; the
  // delayed item's 0.01 s deadline falls inside that window.
  EXPECT_FALSE(main->runUntil([] { return false; }, 0.05));
  EXPECT_FALSE(ran);
  EXPECT_EQ(main->pendingCount(), 0u);
}

TEST_F(MainQueueTest, WorkFromOtherThreadsRunsOnTheMainThread) {
  EXPECT_TRUE(MainQueue::isMainThread());
  std::atomic<bool> ranOnMain{false};
  std::atomic<int> answer{0};  // written by the worker while the main thread waits for it
  std::thread worker([&] {
    EXPECT_FALSE(MainQueue::isMainThread());
    MainQueue::async([&] { ranOnMain = MainQueue::isMainThread(); });
    // sync blocks the worker until the main thread runs the block, so the main thread must pump in
    // runUntil before join, or each would wait on the other.
    answer = MainQueue::sync([] { return 42; });
  });
  EXPECT_TRUE(main->runUntil([&] { return answer == 42; }, 5));
  worker.join();
  EXPECT_TRUE(ranOnMain);
}
