#pragma once
// A unit of work for an OperationQueue. Subclasses put the work in main(); long work looks at
// isCancelled() now and then and stops early. A cancelled operation that has not started never runs main().
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace pellora::platform {

class Operation {
 public:
  enum class QueuePriority : int { veryLow = -8, low = -4, normal = 0, high = 4, veryHigh = 8 };

  Operation() = default;
  virtual ~Operation() = default;
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  virtual void main() = 0;

  // Runs main() unless cancelled, then marks the operation finished; the queue calls it once.
  void start();
  void cancel();
  bool isCancelled() const;
  bool isExecuting() const;
  bool isFinished() const;
  void waitUntilFinished();

  // Set before the operation is queued; among operations that are ready, the queue starts the
  // highest priority first, and equal priorities in the order they were added.
  void setQueuePriority(QueuePriority priority);
  QueuePriority queuePriority() const;
  void setName(std::string name);
  std::string name() const;

 private:
  friend class OperationQueue;
  // True only the first time: an operation joins one queue once.
  bool markQueued() { return !queued_.exchange(true); }

  mutable std::mutex mutex_;
  std::condition_variable finishedChanged_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> executing_{false};
  std::atomic<bool> queued_{false};
  bool finished_ = false;
  std::atomic<QueuePriority> priority_{QueuePriority::normal};
  std::string name_;
};

}  // namespace pellora::platform
