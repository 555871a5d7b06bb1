#pragma once
// Which rows of the item tables a step selects: the next or previous file, or, when the stepper
// groups by a location field, every file of the next or previous group of files sharing a value
// of that field. Row i is file i of the list.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "location/StepperMode.h"

namespace pellora {

class Node;

// The metadata key a stepper mode groups by; empty for inactive.
std::string groupKeyFor(StepperMode mode);

// The rows one step selects. `rowCount` rows are shown, `selectedRows` of them selected; the
// groups are read from `list` (without waiting: values not read yet form the waiting group).
std::set<int> rowsForStep(const std::vector<std::shared_ptr<Node>>& list, int rowCount, const std::set<int>& selectedRows,
                          const std::vector<std::shared_ptr<Node>>& selectedNodes, StepperMode mode, bool forwards);

}  // namespace pellora
