#include "location/SelectionUpkeep.h"

#include <algorithm>
#include <chrono>

#include "platform/core/MainQueue.h"

namespace pellora {
namespace {
double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::shared_ptr<SelectionUpkeep> SelectionUpkeep::make(const std::shared_ptr<Selection>& selection) {
  return std::shared_ptr<SelectionUpkeep>(new SelectionUpkeep(selection));
}

void SelectionUpkeep::reassignSoon() {
  if (scheduled_) return;
  scheduled_ = true;
  const double delay = std::max(0.0, earliestNext_ - secondsNow());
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
  scheduled_ = false;
  const auto selection = selection_.lock();
  if (!selection) return;
  const double start = secondsNow();
  ++reassignments_;
  selection->setValue(selection->value());
  const double end = secondsNow();
  earliestNext_ = end + std::max(shortestInterval, restFactor * (end - start));
}

}  // namespace pellora
