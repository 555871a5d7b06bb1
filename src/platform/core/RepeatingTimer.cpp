#include "platform/core/RepeatingTimer.h"

#include "platform/core/MainQueue.h"

namespace pellora::platform {

RepeatingTimer::RepeatingTimer(double interval, bool repeats, Block block)
    : interval_(interval > 0.0001 ? interval : 0.0001), repeats_(repeats), block_(std::move(block)) {}

std::shared_ptr<RepeatingTimer> RepeatingTimer::schedule(double interval, bool repeats, Block block) {
  auto timer = std::make_shared<RepeatingTimer>(interval, repeats, std::move(block));
  timer->nextFire_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timer->interval_));
  timer->scheduleNext();
  return timer;
}

void RepeatingTimer::scheduleNext() {
  std::lock_guard lock(mutex_);
  if (!valid_) return;
  const double delay = std::chrono::duration<double>(nextFire_ - Clock::now()).count();
  pending_ = MainQueue::asyncAfter(delay, [self = shared_from_this()] { self->fire(); });
}

void RepeatingTimer::fire() {
  Block block;
  {
    std::lock_guard lock(mutex_);
    if (!valid_) return;
    block = block_;  // a block that invalidates its own timer keeps running on this copy
  }
  block(*this);
  if (!repeats_) {
    invalidate();
    return;
  }
  // Keep a steady rhythm; ticks missed while the main thread was busy are skipped, not bunched up.
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval_));
  {
    std::lock_guard lock(mutex_);
    nextFire_ += step;
    const auto now = Clock::now();
    if (nextFire_ <= now) nextFire_ = now + step;
  }
  scheduleNext();
}

void RepeatingTimer::invalidate() {
  valid_ = false;
  std::shared_ptr<WorkItem> pending;
  Block released;  // like a run-loop timer, an invalidated timer lets go of what its block holds
  {
    std::lock_guard lock(mutex_);
    pending = std::move(pending_);
    released = std::move(block_);
    block_ = nullptr;
  }
  if (pending) pending->cancel();
}

bool RepeatingTimer::isValid() const { return valid_; }

}  // namespace pellora::platform
