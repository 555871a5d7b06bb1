/*
 * Wraps a block with an atomic cancel flag that perform() checks once before it runs the block, so
 * a cancel that races with perform() may still let the block run.
 */
#include "platform/core/WorkItem.h"

namespace pellora::platform {

WorkItem::WorkItem(std::function<void()> block) : block_(std::move(block)) {}

std::shared_ptr<WorkItem> WorkItem::make(std::function<void()> block) {
  return std::make_shared<WorkItem>(std::move(block));
}

void WorkItem::perform() {
  if (!cancelled_.load() && block_) block_();
}

void WorkItem::cancel() { cancelled_.store(true); }

bool WorkItem::isCancelled() const { return cancelled_.load(); }

}  // namespace pellora::platform
