/*
 * Holds the installed local monitors in one process-wide list in the order they were added;
 * running an event hands it through each matching monitor in that order.
 */
#include "platform/ui/EventMonitor.h"

#include <algorithm>
#include <vector>

namespace pellora::platform {

namespace {
std::vector<std::shared_ptr<EventMonitor>>& monitors() {
  static std::vector<std::shared_ptr<EventMonitor>> all;
  return all;
}
}  // namespace

std::shared_ptr<EventMonitor> EventMonitor::addLocalMonitorForEvents(EventTypeMask mask, Handler handler) {
  auto monitor = std::make_shared<EventMonitor>(mask, std::move(handler));
  monitors().push_back(monitor);
  return monitor;
}

void EventMonitor::removeMonitor(const std::shared_ptr<EventMonitor>& monitor) { std::erase(monitors(), monitor); }

bool EventMonitor::anyInstalled() { return !monitors().empty(); }

std::optional<Event> EventMonitor::runLocalMonitors(const Event& event) {
  // A handler may add or remove monitors: run over a copy.
  const auto running = monitors();
  std::optional<Event> passed = event;
  for (const auto& monitor : running) {
    // The mask is checked against the type of the event as earlier monitors left it, so a monitor
    // that changes the type changes which later monitors run.
    if ((monitor->mask_ & eventMaskOf(passed->type)) == 0 || !monitor->handler_) continue;
    passed = monitor->handler_(*passed);
    if (!passed) return std::nullopt;
  }
  return passed;
}

}  // namespace pellora::platform
