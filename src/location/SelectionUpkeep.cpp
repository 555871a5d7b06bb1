#include "location/SelectionUpkeep.h"

#include <algorithm>
#include <chrono>

#include "catalogue/Node.h"
#include "platform/core/MainQueue.h"

namespace pellora {
namespace {
double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::shared_ptr<SelectionUpkeep> SelectionUpkeep::make(const std::shared_ptr<Selection>& selection,
                                                       TimeSource secondsNow) {
  std::shared_ptr<SelectionUpkeep> upkeep(
      new SelectionUpkeep(selection, secondsNow ? std::move(secondsNow) : TimeSource(steadySeconds)));
  selection->addColdListener([weak = std::weak_ptr<SelectionUpkeep>(upkeep)](const auto&) {
    if (const auto self = weak.lock()) self->stale_ = true;
  });
  return upkeep;
}

bool SelectionUpkeep::isSelected(const Node& node) {
  if (stale_) {
    const auto selection = selection_.lock();
    indexed_ = selection ? selection->value() : std::vector<std::shared_ptr<Node>>{};
    paths_.clear();
    paths_.reserve(indexed_.size());
    for (const auto& selected : indexed_) {
      if (selected) paths_.insert(selected->absolutePath);
    }
    stale_ = false;
  }
  return paths_.contains(node.absolutePath);
}

void SelectionUpkeep::reassignSoon() {
  if (scheduled_) return;
  scheduled_ = true;
  const double delay = std::max(0.0, earliestNext_ - secondsNow_());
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
  const double start = secondsNow_();
  ++reassignments_;
  selection->setValue(selection->value());
  const double end = secondsNow_();
  earliestNext_ = end + std::max(shortestInterval, restFactor * (end - start));
}

}  // namespace pellora
