/*
 * Runs an operation's main once, tracking executing and finished under a mutex and waking every
 * waiter once it is finished. Cancellation is a flag; start only skips main if the flag was set
 * before that check.
 */
#include "platform/core/Operation.h"

#include "platform/core/Log.h"

namespace pellora::platform {

void Operation::start() {
  {
    std::lock_guard lock(mutex_);
    // A second start aborts, whether the first one is still running or already done.
    if (finished_ || executing_) fatal("Operation \"" + name_ + "\" started twice");
    executing_ = true;
  }
  // When cancelled before this point, main is skipped but the operation still becomes finished, so
  // waiters and the queue go on.
  if (!isCancelled()) main();
  {
    std::lock_guard lock(mutex_);
    executing_ = false;
    finished_ = true;
  }
  // Notified after the lock is released; waitUntilFinished rechecks finished_ under the lock.
  finishedChanged_.notify_all();
}

void Operation::cancel() { cancelled_ = true; }

bool Operation::isCancelled() const { return cancelled_; }

bool Operation::isExecuting() const { return executing_; }

bool Operation::isFinished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void Operation::waitUntilFinished() {
  std::unique_lock lock(mutex_);
  finishedChanged_.wait(lock, [&] { return finished_; });
}

void Operation::setQueuePriority(QueuePriority priority) { priority_ = priority; }

Operation::QueuePriority Operation::queuePriority() const { return priority_; }

void Operation::setName(std::string name) {
  std::lock_guard lock(mutex_);
  name_ = std::move(name);
}

std::string Operation::name() const {
  std::lock_guard lock(mutex_);
  return name_;
}

}  // namespace pellora::platform
