/*
 * Works out the rows a stepper step selects. With no grouping it moves one row and wraps at either
 * end. With a location grouping it collects the list's distinct values of that field in first-seen
 * order, picks the value after or before the selected one, and selects every shown row holding it.
 */
#include "app/SelectionStepping.h"

#include <algorithm>
#include <optional>

#include "catalogue/DisplayStringWrapper.h"
#include "catalogue/Node.h"

namespace pellora {
namespace {

// With nothing selected the first row is chosen; otherwise the step starts from the lowest
// selected row. For example, with rowCount 5 and {4} selected, forwards gives {0}; from {0},
// backwards gives {4}.
std::set<int> stepSingleFile(int rowCount, const std::set<int>& selectedRows, bool forwards) {
  if (selectedRows.empty()) return {0};
  const int first = *selectedRows.begin();
  if (forwards) return {first + 1 >= rowCount ? 0 : first + 1};
  return {first == 0 ? rowCount - 1 : first - 1};
}

// The distinct values in first-seen order.
std::vector<DisplayStringWrapper> distinctValues(const std::vector<std::shared_ptr<Node>>& nodes, const std::string& key) {
  std::vector<DisplayStringWrapper> values;
  for (const auto& node : nodes) {
    DisplayStringWrapper value = node->getDisplayString(key);
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(std::move(value));
  }
  return values;
}

std::optional<DisplayStringWrapper> targetGroup(const std::vector<DisplayStringWrapper>& all,
                                                const std::vector<DisplayStringWrapper>& selected, bool forwards) {
  if (all.empty()) return std::nullopt;
  // When the selection holds several values, or none, the step starts again at the first group.
  if (selected.size() != 1) return all.front();
  const auto at = std::find(all.begin(), all.end(), selected.front());
  // A selected value missing from the list also falls back to the first group when stepping
  // forwards, and to the last when stepping backwards.
  if (forwards) return at == all.end() || at + 1 == all.end() ? all.front() : *(at + 1);
  return at == all.end() || at == all.begin() ? all.back() : *(at - 1);
}

}  // namespace

std::string groupKeyFor(StepperMode mode) {
  switch (mode) {
    case StepperMode::sublocation:
      return "Sub-location";
    case StepperMode::province:
      return "Province-State";
    case StepperMode::country:
      return "Country";
    case StepperMode::city:
      return "City";
    case StepperMode::inactive:
      break;
  }
  return {};
}

std::set<int> rowsForStep(const std::vector<std::shared_ptr<Node>>& list, int rowCount, const std::set<int>& selectedRows,
                          const std::vector<std::shared_ptr<Node>>& selectedNodes, StepperMode mode, bool forwards) {
  if (rowCount <= 0) return {};
  if (mode == StepperMode::inactive) return stepSingleFile(rowCount, selectedRows, forwards);
  const std::string key = groupKeyFor(mode);
  const auto target = targetGroup(distinctValues(list, key), distinctValues(selectedNodes, key), forwards);
  std::set<int> rows;
  if (!target) return rows;
  // Rows past the end of the list are never read.
  const int shown = std::min(rowCount, static_cast<int>(list.size()));
  for (int row = 0; row < shown; ++row) {
    if (list[row]->getDisplayString(key) == *target) rows.insert(row);
  }
  return rows;
}

}  // namespace pellora
