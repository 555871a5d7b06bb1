#include "platform/core/PumpedMainExecutor.h"

#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"

namespace pellora::platform {

std::shared_ptr<PumpedMainExecutor> PumpedMainExecutor::install() {
  auto executor = std::make_shared<PumpedMainExecutor>();
  MainQueue::install(executor);
  return executor;
}

void PumpedMainExecutor::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(work));
  }
  wake_.notify_all();
}

void PumpedMainExecutor::postAfter(double seconds, std::function<void()> work) {
  const auto delay = std::chrono::duration<double>(seconds > 0 ? seconds : 0);
  const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(delay);
  {
    std::lock_guard lock(mutex_);
    delayed_.emplace(std::make_pair(due, sequence_++), std::move(work));
  }
  wake_.notify_all();
}

// Moves delayed work that is due to the ready list, then takes the first ready work, if any.
std::function<void()> PumpedMainExecutor::takeDue() {
  std::lock_guard lock(mutex_);
  const auto now = Clock::now();
  while (!delayed_.empty() && delayed_.begin()->first.first <= now) {
    ready_.push_back(std::move(delayed_.begin()->second));
    delayed_.erase(delayed_.begin());
  }
  if (ready_.empty()) return {};
  auto work = std::move(ready_.front());
  ready_.pop_front();
  return work;
}

size_t PumpedMainExecutor::drain() {
  if (!MainQueue::isMainThread()) fatal("PumpedMainExecutor pumped off the main thread");
  size_t count = 0;
  while (auto work = takeDue()) {
    work();
    ++count;
  }
  return count;
}

bool PumpedMainExecutor::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
  for (;;) {
    drain();
    if (done()) return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    // Wake for new work, for delayed work coming due, and every few milliseconds to look at `done`
    // again (it may change on another thread without posting anything).
    auto until = std::min(deadline, now + std::chrono::milliseconds(5));
    std::unique_lock lock(mutex_);
    if (!delayed_.empty()) until = std::min(until, delayed_.begin()->first.first);
    wake_.wait_until(lock, until, [&] { return !ready_.empty(); });
  }
}

size_t PumpedMainExecutor::pendingCount() const {
  std::lock_guard lock(mutex_);
  return ready_.size() + delayed_.size();
}

}  // namespace pellora::platform
