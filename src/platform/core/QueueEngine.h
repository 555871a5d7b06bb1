#pragma once
// Internal to platform/core: the worker threads behind SerialQueue, ConcurrentQueue and
// OperationQueue. Blocks start in FIFO order, at most `width` at a time; a barrier block starts
// when nothing else runs and holds back everything queued after it until it ends.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/BackgroundWork.h"

namespace pellora::platform {

class QueueEngine {
 public:
  QueueEngine(std::string label, int width);
  // Runs the blocks still queued, then ends the threads.
  ~QueueEngine();
  QueueEngine(const QueueEngine&) = delete;
  QueueEngine& operator=(const QueueEngine&) = delete;

  void async(std::function<void()> block, bool barrier = false);
  // Waits for the block; a block of this queue that waits on the queue itself runs inline when that
  // cannot deadlock (non-barrier on a concurrent queue), and is a fatal error otherwise.
  void sync(const std::function<void()>& block, bool barrier = false);
  void setWidth(int width);
  const std::string& label() const { return label_; }
  // True inside a block that this queue runs.
  bool isCurrent() const;

 private:
  struct State;
  static void work(const std::shared_ptr<State>& state);
  void spawnIfNeeded(std::unique_lock<std::mutex>& lock);

  std::string label_;
  std::shared_ptr<State> state_;
  std::vector<std::thread> threads_;
};

}  // namespace pellora::platform
