/*
 * Checks a serial queue. It must run blocks one at a time in order, and sync must wait for the
 * blocks queued before it and return a result. Everything still queued must run before the
 * destructor returns, a block may drop the last reference to its own queue, and a sync called from
 * within the queue must stop the process.
 */
#include "platform/core/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "SpinWait.h"

using namespace pellora::platform;

TEST(SerialQueue, RunsBlocksOneAtATimeInOrder) {
  SerialQueue queue("test.serial");
  std::vector<int> order;  // touched only on the queue
  // active counts blocks running at once; any value above 1 means two blocks overlapped.
  std::atomic<int> active{0};
  bool overlapped = false;
  for (int i = 0; i < 200; ++i) {
    queue.async([&, i] {
      if (++active > 1) overlapped = true;
      order.push_back(i);
      --active;
    });
  }
  // sync runs after every block queued before it and hands back its result.
  const size_t seen = queue.sync([&] { return order.size(); });
  EXPECT_EQ(seen, 200u);
  EXPECT_FALSE(overlapped);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
}

TEST(SerialQueue, DestructionRunsWhatIsQueued) {
  std::atomic<int> ran{0};
  {
    SerialQueue queue("test.drain");
    for (int i = 0; i < 20; ++i) {
      queue.async([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++ran;
      });
    }
  }
  // Read after the queue's scope has ended: its destructor must have run all 20 blocks, not
  // dropped them.
  EXPECT_EQ(ran, 20);
}

TEST(SerialQueue, BlockMayReleaseItsOwnQueue) {
  auto queue = std::make_shared<SerialQueue>("test.self");
  std::atomic<bool> done{false};
  // The block captures its own reference. Once the test drops its reference, the block's reset
  // releases the last one while the queue is still running that block.
  queue->async([&, queue]() mutable {
    queue.reset();
    done = true;
  });
  queue.reset();
  EXPECT_TRUE(pellora::testing::spinUntil([&] { return done.load(); }));
}

TEST(SerialQueueDeathTest, SyncFromItsOwnBlockStops) {
  // A nested sync on the same queue would wait for the very block that is waiting on it; the queue
  // is expected to abort with a message containing "deadlocks".
  EXPECT_DEATH(
      {
        SerialQueue queue("test.deadlock");
        queue.sync([&] { queue.sync([] {}); });
      },
      "deadlocks");
}
