#pragma once
// A timer on the main loop: calls its block on the main thread every `interval` seconds (or once)
// until invalidated. A scheduled timer keeps itself, and its block, alive until it is invalidated.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/core/WorkItem.h"

namespace pellora::platform {

class RepeatingTimer : public std::enable_shared_from_this<RepeatingTimer> {
 public:
  using Block = std::function<void(RepeatingTimer&)>;

  static std::shared_ptr<RepeatingTimer> schedule(double interval, bool repeats, Block block);

  // Stops the timer and releases its block (and what the block holds); the block is not called
  // again. Any thread, also from inside the block.
  void invalidate();
  bool isValid() const;
  double interval() const { return interval_; }

  RepeatingTimer(double interval, bool repeats, Block block);

 private:
  using Clock = std::chrono::steady_clock;
  void scheduleNext();
  void fire();

  const double interval_;
  const bool repeats_;
  Block block_;
  std::atomic<bool> valid_{true};
  std::mutex mutex_;
  Clock::time_point nextFire_;
  std::shared_ptr<WorkItem> pending_;
};

}  // namespace pellora::platform
