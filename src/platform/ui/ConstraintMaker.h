#pragma once
// Internal to platform/ui: collects a container view's generated constraints, each with its priority,
// so that they are activated together.
#include <vector>

#include "platform/ui/LayoutConstraint.h"

namespace pellora::platform {

struct ConstraintMaker {
  std::vector<LayoutConstraintPtr>& made;
  void operator()(LayoutItem* first, LayoutAttribute a1, LayoutRelation relation, LayoutItem* second,
                  LayoutAttribute a2, double constant, LayoutPriority priority = layoutPriority::required) {
    auto constraint = LayoutConstraint::make(first, a1, relation, second, a2, 1, constant);
    constraint->setPriority(priority);
    made.push_back(std::move(constraint));
  }
};

}  // namespace pellora::platform
