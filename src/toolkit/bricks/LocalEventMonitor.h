#pragma once
// Owns a local event monitor of the platform and removes it when it goes away.
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/EventMonitor.h"

namespace pellora {

class LocalEventMonitor {
 public:
  using Callback = std::function<std::optional<platform::Event>(const platform::Event&)>;

  // Adds the monitor for the event types of the mask.
  LocalEventMonitor(platform::EventTypeMask events, Callback callback);
  ~LocalEventMonitor();
  LocalEventMonitor(const LocalEventMonitor&) = delete;
  LocalEventMonitor& operator=(const LocalEventMonitor&) = delete;

  const platform::EventTypeMask events;
  const Callback callback;

 private:
  std::weak_ptr<platform::EventMonitor> monitor_;
};

}  // namespace pellora
