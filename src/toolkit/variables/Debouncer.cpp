#include "toolkit/variables/Debouncer.h"

#include <utility>

#include "platform/core/MainQueue.h"

namespace pellora {

Debouncer::~Debouncer() {
  if (workItem) workItem->cancel();
}

void Debouncer::run(std::function<void()> action) {
  if (workItem) workItem->cancel();  // one that already ran is unaffected
  workItem = platform::WorkItem::make(std::move(action));
  platform::MainQueue::asyncAfter(delay, workItem);
}

}  // namespace pellora
