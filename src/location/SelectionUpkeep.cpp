/*
 * Spaces the selection's reassignments on the main queue. reassignSoon() keeps at most one
 * scheduled; reassign() clears that flag, assigns, and sets the earliest time for the next one.
 */
#include "location/SelectionUpkeep.h"

#include <algorithm>
#include <chrono>

#include "platform/core/MainQueue.h"

namespace pellora {
namespace {
double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::shared_ptr<SelectionUpkeep> SelectionUpkeep::make(const std::shared_ptr<Selection>& selection,
                                                       TimeSource secondsNow) {
  return std::shared_ptr<SelectionUpkeep>(
      new SelectionUpkeep(selection, secondsNow ? std::move(secondsNow) : TimeSource(steadySeconds)));
}

void SelectionUpkeep::reassignSoon() {
  if (scheduled_) return;
  scheduled_ = true;
  const double delay = std::max(0.0, earliestNext_ - secondsNow_());
  // Held weakly, so a destroyed upkeep turns the queued call into nothing.
  auto run = [weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->reassign();
  };
  if (delay > 0) {
    platform::MainQueue::asyncAfter(delay, std::move(run));
  } else {
    platform::MainQueue::async(std::move(run));
  }
}

void SelectionUpkeep::reassign() {
  // Cleared first, so that a request made by a listener during the assignment schedules another
  // one.
  scheduled_ = false;
  const auto selection = selection_.lock();
  if (!selection) return;
  const double start = secondsNow_();
  ++reassignments_;
  selection->setValue(selection->value());
  const double end = secondsNow_();
  // Example: an assignment from 10.0 to 10.05 s puts the next at 10.05 + max(0.1, 0.15) = 10.2, so
  // a request at 10.1 waits 0.1 s.
  earliestNext_ = end + std::max(shortestInterval, restFactor * (end - start));
}

}  // namespace pellora
