#include "platform/core/OperationQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/BlockOperation.h"

using namespace pellora::platform;
using Priority = Operation::QueuePriority;

namespace {
// Holds the queue's one slot until opened, so that the operations behind it wait together.
// `holding` is set once the gate runs: only then is the slot surely taken.
struct Gate {
  std::promise<void> opened;
  std::promise<void> running;
  std::shared_future<void> future = opened.get_future().share();
  std::future<void> holding = running.get_future();
  std::shared_ptr<Operation> operation() {
    return std::make_shared<BlockOperation>([this, future = future] {
      running.set_value();
      future.wait();
    });
  }
};

// An operation that records its name when it runs, and whether it saw itself cancelled.
class Recorder : public Operation {
 public:
  Recorder(std::string label, std::vector<std::string>& log, std::mutex& mutex) : log_(log), mutex_(mutex) {
    setName(std::move(label));
  }
  void main() override {
    std::lock_guard lock(mutex_);
    log_.push_back(name());
  }

 private:
  std::vector<std::string>& log_;
  std::mutex& mutex_;
};

// Runs until it sees its cancellation flag, as long work is expected to; the limit only ends a test
// that would otherwise hang.
class WaitsForCancel : public Operation {
 public:
  std::promise<void> started;
  std::atomic<bool> sawCancel{false};
  void main() override {
    started.set_value();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      if (isCancelled()) {
        sawCancel = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};
}  // namespace

TEST(OperationQueue, HigherPriorityFirstAndFifoAmongEquals) {
  OperationQueue queue("test.priority", 1);
  EXPECT_EQ(queue.name(), "test.priority");
  std::vector<std::string> log;
  std::mutex mutex;
  Gate gate;
  queue.addOperation(gate.operation());
  gate.holding.wait();
  const std::vector<std::pair<std::string, Priority>> added = {
      {"low", Priority::low},       {"normal1", Priority::normal}, {"high1", Priority::high},
      {"normal2", Priority::normal}, {"veryHigh", Priority::veryHigh}, {"high2", Priority::high},
      {"veryLow", Priority::veryLow}};
  for (const auto& [label, priority] : added) {
    auto operation = std::make_shared<Recorder>(label, log, mutex);
    operation->setQueuePriority(priority);
    queue.addOperation(operation);
  }
  EXPECT_EQ(queue.operationCount(), 8u);
  gate.opened.set_value();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(log, (std::vector<std::string>{"veryHigh", "high1", "high2", "normal1", "normal2", "low", "veryLow"}));
  EXPECT_EQ(queue.operationCount(), 0u);
}

TEST(OperationQueue, CancelAllSkipsQueuedAndFlagsRunning) {
  OperationQueue queue("test.cancel", 1);
  auto running = std::make_shared<WaitsForCancel>();
  queue.addOperation(running);
  std::atomic<int> queuedRan{0};
  std::vector<std::shared_ptr<Operation>> queued;
  for (int i = 0; i < 5; ++i) queued.push_back(queue.addOperation([&] { ++queuedRan; }));
  running->started.get_future().wait();
  queue.cancelAllOperations();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(running->sawCancel);
  EXPECT_EQ(queuedRan, 0);
  for (const auto& operation : queued) EXPECT_TRUE(operation->isFinished() && operation->isCancelled());
  // The queue goes on working after a cancel.
  auto later = queue.addOperation([&] { ++queuedRan; });
  later->waitUntilFinished();
  EXPECT_EQ(queuedRan, 1);
}

TEST(OperationQueue, NeverRunsMoreThanTheMaximumAtOnce) {
  OperationQueue queue("test.width", 3);
  std::mutex mutex;
  std::condition_variable changed;
  int active = 0;
  int peak = 0;
  for (int i = 0; i < 30; ++i) {
    queue.addOperation([&] {
      std::unique_lock lock(mutex);
      peak = std::max(peak, ++active);
      changed.notify_all();
      // The first operations wait until the queue runs as many as it may, so the peak is reached
      // whatever the machine's load; a queue that runs fewer leaves them waiting until the cap.
      changed.wait_for(lock, std::chrono::seconds(30), [&] { return peak >= 3; });
      --active;
    });
  }
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(peak, 3);
}
