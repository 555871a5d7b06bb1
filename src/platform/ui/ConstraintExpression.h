#pragma once
// A constraint as the solver reads it: first − multiplier × second − constant, related to zero,
// in the coordinates of the view it is installed on (its "space").
#include <vector>

#include "platform/ui/CassowarySolver.h"
#include "platform/ui/LayoutConstraint.h"

namespace pellora::platform {

class LayoutConstraint;
class LayoutItem;
class View;

struct ConstraintExpression {
  CassowarySolver::Expression expression;
  CassowarySolver::Relation relation = CassowarySolver::Relation::equal;
  // The items whose variables the expression reads, each once.
  SolverItems items;
};

ConstraintExpression expressionFor(const LayoutConstraint& constraint, View* space);
// An item's own width or height against a constant (size (relation) constant), as expressionFor
// builds it for such a constraint.
ConstraintExpression sizeExpression(LayoutItem& item, LayoutAttribute attribute, LayoutRelation relation,
                                    double constant);

}  // namespace pellora::platform
