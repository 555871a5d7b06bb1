#include "platform/core/DefaultsObservation.h"

#include "platform/core/DefaultsObserverEntry.h"

namespace pellora::platform {

DefaultsObservation& DefaultsObservation::operator=(DefaultsObservation&& other) noexcept {
  if (this != &other) {
    cancel();
    entry_ = std::move(other.entry_);
  }
  return *this;
}

void DefaultsObservation::cancel() {
  if (!entry_) return;
  auto entry = std::move(entry_);
  std::shared_ptr<const std::function<void(const std::string&)>> observer;
  std::function<void(Entry*)> unregister;
  {
    // A call under way on another thread is not waited for: it holds what it calls until it ends.
    std::lock_guard lock(entry->lock);
    entry->alive = false;
    observer = std::move(entry->observer);
    unregister = std::move(entry->unregister);
  }
  if (unregister) unregister(entry.get());
}

}  // namespace pellora::platform
