/*
 * Registers a local platform event monitor on construction and removes it on destruction, if it
 * still exists.
 */
#include "toolkit/bricks/LocalEventMonitor.h"

namespace pellora {

LocalEventMonitor::LocalEventMonitor(platform::EventTypeMask mask, Callback handler)
    : events(mask), callback(std::move(handler)) {
  monitor_ = platform::EventMonitor::addLocalMonitorForEvents(events, callback);
}

LocalEventMonitor::~LocalEventMonitor() {
  if (const auto monitor = monitor_.lock()) platform::EventMonitor::removeMonitor(monitor);
  monitor_.reset();
}

}  // namespace pellora
