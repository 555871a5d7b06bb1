#pragma once
// The selection assigned its own value again after a write, so that every view of it reads the
// written files anew. Each assignment makes the views go over the whole selection, so the files
// of a burst of writes share them: the first runs on the main queue's next turn, the next one no
// sooner than a short interval after it and never before three times as long as it took has
// passed. A request always leads to an assignment after it, so the last written file is shown.
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/variables/StraightReadWriteVariable.h"

namespace pellora {

class Node;

class SelectionUpkeep : public std::enable_shared_from_this<SelectionUpkeep> {
 public:
  using Selection = StraightReadWriteVariable<std::vector<std::shared_ptr<Node>>>;

  // Seconds on a steady clock.
  using TimeSource = std::function<double()>;

  // It holds the variable weakly. Without a time source (tests give theirs), the steady clock's.
  static std::shared_ptr<SelectionUpkeep> make(const std::shared_ptr<Selection>& selection,
                                               TimeSource secondsNow = {});

  void reassignSoon();
  // The assignments made so far by reassignSoon().
  std::size_t reassignmentCount() const { return reassignments_; }

  // The shortest time between two assignments, in seconds.
  static constexpr double shortestInterval = 0.1;
  // The time after an assignment, in multiples of the time it took, before the next one.
  static constexpr double restFactor = 3;

 private:
  SelectionUpkeep(std::weak_ptr<Selection> selection, TimeSource secondsNow)
      : selection_(std::move(selection)), secondsNow_(std::move(secondsNow)) {}
  void reassign();

  const std::weak_ptr<Selection> selection_;
  const TimeSource secondsNow_;
  bool scheduled_ = false;
  double earliestNext_ = 0;  // in secondsNow_'s seconds
  std::size_t reassignments_ = 0;
};

}  // namespace pellora
