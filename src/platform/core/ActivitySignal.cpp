/*
 * Keeps one process-wide armed flag and one listener; raise disarms with an exchange, so each
 * arming schedules the listener once.
 */
#include "platform/core/ActivitySignal.h"

#include "platform/core/MainQueue.h"

namespace pellora::platform {

namespace {
std::atomic<bool> armed{false};

std::function<void()>& listener() {
  static auto* kept = new std::function<void()>();  // kept to the end: raises may come during exit
  return *kept;
}
}  // namespace

void ActivitySignal::raise() {
  // When several threads race, only the one whose exchange still sees true goes on.
  if (!armed.load(std::memory_order_relaxed) || !armed.exchange(false)) return;
  MainQueue::async([] {
    if (listener()) listener()();
  });
}

void ActivitySignal::setListener(std::function<void()> newListener) { listener() = std::move(newListener); }

void ActivitySignal::arm() { armed.store(true); }

void ActivitySignal::disarm() { armed.store(false); }

bool ActivitySignal::isArmed() { return armed.load(); }

}  // namespace pellora::platform
