#pragma once
// An operation queue: runs Operations on its own threads, at most maxConcurrentOperationCount at a
// time, highest queue priority first and in the order added among equals. Destroying the queue
// runs the operations still queued first (cancel them to skip their work).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Operation.h"
#include "platform/core/QueueEngine.h"

namespace pellora::platform {

class OperationQueue {
 public:
  // Any count below 1 (the default, -1) means one per processor (at least 2).
  static constexpr int defaultMaxConcurrentOperationCount = -1;

  explicit OperationQueue(std::string name = {}, int maxConcurrentOperationCount = defaultMaxConcurrentOperationCount);
  ~OperationQueue();

  void addOperation(std::shared_ptr<Operation> operation);
  // Wraps the block in a BlockOperation, queues it and returns it.
  std::shared_ptr<Operation> addOperation(std::function<void()> block);

  // The operations queued or running, in the order added.
  std::vector<std::shared_ptr<Operation>> operations() const;
  size_t operationCount() const;
  // Cancels every operation queued or running; queued ones then finish without running.
  void cancelAllOperations();
  void waitUntilAllOperationsAreFinished();

  void setMaxConcurrentOperationCount(int count);
  int maxConcurrentOperationCount() const;
  const std::string& name() const { return engine_.label(); }

 private:
  struct State;
  static void runNext(State& state);
  std::shared_ptr<State> state_;
  QueueEngine engine_;
};

}  // namespace pellora::platform
