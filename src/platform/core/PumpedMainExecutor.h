#pragma once
// A main-queue executor that runs work only when the main thread pumps it: for tests and for
// programs without an event loop. Also the executor in place before any other is installed.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/MainExecutor.h"

namespace pellora::platform {

class PumpedMainExecutor : public MainExecutor {
 public:
  // Makes one, installs it as the main queue's executor and returns it.
  static std::shared_ptr<PumpedMainExecutor> install();

  void post(std::function<void()> work) override;
  void postAfter(double seconds, std::function<void()> work) override;

  // On the main thread: runs all work that is due, including work posted meanwhile; returns how many ran.
  size_t drain();
  // On the main thread: runs work as it becomes due until `done` answers true or `timeoutSeconds` pass.
  // Answers `done` as last seen.
  bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
  // Work waiting, due or not.
  size_t pendingCount() const;

 private:
  using Clock = std::chrono::steady_clock;
  std::function<void()> takeDue();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> ready_;
  std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> delayed_;
  uint64_t sequence_ = 0;
};

}  // namespace pellora::platform
