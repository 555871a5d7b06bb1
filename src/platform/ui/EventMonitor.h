#pragma once
// Local event monitors: handlers that see the application's own events of chosen types before they
// are delivered, each able to pass the event on or swallow it. Added monitors are kept until removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/Event.h"

namespace pellora::platform {

using EventTypeMask = std::uint64_t;
constexpr EventTypeMask eventMaskOf(EventType type) { return EventTypeMask{1} << static_cast<int>(type); }
inline constexpr EventTypeMask anyEventMask = ~EventTypeMask{0};

class EventMonitor {
 public:
  // The event to pass on, or none to swallow it.
  using Handler = std::function<std::optional<Event>(const Event&)>;

  // Runs for each event of the mask's types until removed; the answer identifies the monitor.
  static std::shared_ptr<EventMonitor> addLocalMonitorForEvents(EventTypeMask mask, Handler handler);
  static void removeMonitor(const std::shared_ptr<EventMonitor>& monitor);
  static bool anyInstalled();
  // The backend's side: runs the monitors in the order they were added; none when one swallowed it.
  // An event a monitor changed is handed to the next monitors; the backend delivers its own event.
  static std::optional<Event> runLocalMonitors(const Event& event);

  EventMonitor(EventTypeMask mask, Handler handler) : mask_(mask), handler_(std::move(handler)) {}

 private:
  EventTypeMask mask_;
  Handler handler_;
};

}  // namespace pellora::platform
