#pragma once
// Internal to platform/core: one registered observer of a user-defaults key.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/DefaultsObservation.h"

namespace pellora::platform {

struct DefaultsObservation::Entry {
  std::string key;
  // Shared so that a call under way keeps it alive even when the observation ends inside the call.
  std::shared_ptr<const std::function<void(const std::string&)>> observer;
  std::function<void(Entry*)> unregister;  // takes the entry out of its store's list
  std::recursive_mutex calling;             // held while the observer runs
  bool alive = true;

  void notify(const std::string& changedKey) {
    std::lock_guard lock(calling);
    if (!alive || !observer) return;
    const auto keep = observer;
    (*keep)(changedKey);
  }
};

}  // namespace pellora::platform
