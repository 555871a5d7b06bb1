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
  std::mutex lock;                          // guards the two fields above; never held during a call
  bool alive = true;

  // The observer runs without the lock: a call that waits for the thread ending the observation
  // must not hold that thread up.
  void notify(const std::string& changedKey) {
    std::shared_ptr<const std::function<void(const std::string&)>> keep;
    {
      std::lock_guard guard(lock);
      if (!alive) return;
      keep = observer;
    }
    if (keep) (*keep)(changedKey);
  }
};

}  // namespace pellora::platform
