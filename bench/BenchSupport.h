#pragma once
// Shared by the catalogue benchmarks: wall-clock timing, and a hold on the data coordinator's
// queue so that the reads each new node queues stay queued (and are then dropped) instead of
// competing with what is measured.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "readers/DataCoordinator.h"

namespace pellora::bench {

template <class Work>
double secondsTaken(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class ReadsHeld {
 public:
  ReadsHeld() {
    DataCoordinator::shared().queue().addOperation([this] {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return released_; });
    });
  }
  // Drops the reads queued meanwhile.
  ~ReadsHeld() {
    auto& queue = DataCoordinator::shared().queue();
    queue.cancelAllOperations();
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
    queue.waitUntilAllOperationsAreFinished();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
};

}  // namespace pellora::bench
