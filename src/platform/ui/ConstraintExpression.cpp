/*
 * Turns a constraint into a solver expression. Each attribute becomes terms over the item's own
 * variables, plus the x or y of every view between it and the installing view. The first item is
 * scaled by 1 and the second by −multiplier, and then the constant is subtracted. Builder gathers
 * the raw terms in order, and finish merges repeated variables, drops terms that cancel and lists
 * each item read once. sizeExpression takes the same path for a bare width or height, with no
 * space.
 */
#include "platform/ui/ConstraintExpression.h"

#include <absl/container/inlined_vector.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/View.h"

namespace pellora::platform {

namespace {
class Builder {
 public:
  explicit Builder(View* space) : space_(space) {}

  // Composite attributes are a position plus part of a size. For example, centerX of a view at x
  // 10, width 40, gives the terms x + 0.5·width, which is 10 + 20 = 30. Left, leading and top
  // reach the default case and are the position alone.
  void attribute(LayoutItem* item, LayoutAttribute attribute, double factor) {
    const auto& v = item->layoutVariables();
    switch (attribute) {
      case LayoutAttribute::notAnAttribute: return;
      // Width and height read no position and return before the walk up the views, which is why
      // sizeExpression may pass a null space.
      case LayoutAttribute::width: term(v.width, factor, item); return;
      case LayoutAttribute::height: term(v.height, factor, item); return;
      default: break;
    }
    const bool vertical = orientationOf(attribute) == Orientation::vertical;
    position(item, vertical, factor);
    switch (attribute) {
      case LayoutAttribute::right:
      case LayoutAttribute::trailing: term(v.width, factor, item); break;
      case LayoutAttribute::bottom: term(v.height, factor, item); break;
      case LayoutAttribute::centerX: term(v.width, factor / 2, item); break;
      case LayoutAttribute::centerY: term(v.height, factor / 2, item); break;
      case LayoutAttribute::firstBaseline:
      case LayoutAttribute::lastBaseline: baseline(item, attribute, factor); break;
      default: break;
    }
  }

  void constant(double value) { result_.expression.constant += value; }

  // Terms keep the order they were met in (the first item's own position and size first), so that
  // a required equality gives a value to the item it places rather than to the one it is placed by.
  ConstraintExpression finish(CassowarySolver::Relation relation) {
    // Example: A.left = B.left, with A and B both inside C and the constraint installed on C's
    // superview. This gives A.x + C.x − B.x − C.x. C.x sums to 0 and is dropped, leaving A.x −
    // B.x, and C is not listed as an item.
    for (std::size_t i = 0; i < terms_.size(); ++i) {
      double sum = terms_[i].coefficient;
      bool seen = false;
      for (std::size_t j = 0; j < i && !seen; ++j) seen = terms_[j].variable == terms_[i].variable;
      if (seen) continue;
      for (std::size_t j = i + 1; j < terms_.size(); ++j) {
        if (terms_[j].variable == terms_[i].variable) sum += terms_[j].coefficient;
      }
      if (sum == 0) continue;
      result_.expression.terms.push_back({terms_[i].variable, sum});
      // An item is listed only when one of its terms survives, so the items reading only cancelled
      // variables are left out.
      if (std::find(result_.items.begin(), result_.items.end(), terms_[i].item) == result_.items.end()) {
        result_.items.push_back(terms_[i].item);
      }
    }
    result_.relation = relation;
    // The result is moved out, so a Builder yields one expression.
    return std::move(result_);
  }

 private:
  struct ItemTerm {
    CassowarySolver::Variable variable;
    double coefficient;
    LayoutItem* item;
  };

  void term(CassowarySolver::Variable variable, double coefficient, LayoutItem* item) {
    terms_.push_back({variable, coefficient, item});
  }

  // The item's origin in the space's coordinates: its own offset, then each view's on the way up.
  void position(LayoutItem* item, bool vertical, double factor) {
    View* start = item->asView();
    // A guide adds its own offset, then the chain of views from its owning view, since its x and y
    // are relative to that view.
    if (LayoutGuide* guide = item->asLayoutGuide()) {
      const auto& v = guide->layoutVariables();
      term(vertical ? v.y : v.x, factor, guide);
      start = guide->owningView();
    }
    // Each view's x and y are relative to its superview, so summing them up to, but not including,
    // the space gives the origin in the space's coordinates. Reaching null means the space was
    // never met on the way up.
    for (View* view = start; view != space_; view = view->superview()) {
      if (view == nullptr) fatal("A constraint's item is not inside the view it is installed on", "LayoutEngine");
      const auto& v = view->layoutVariables();
      term(vertical ? v.y : v.x, factor, view);
    }
  }

  void baseline(LayoutItem* item, LayoutAttribute attribute, double factor) {
    View* view = item->asView();
    if (view == nullptr) fatal("Layout guides have no baselines", "LayoutEngine");
    const auto& v = view->layoutVariables();
    if (attribute == LayoutAttribute::firstBaseline) {
      // With a measured offset, the first baseline is the top plus that offset. Without one, it
      // falls back to the bottom edge, top plus height.
      if (const auto offset = view->firstBaselineOffsetFromTop()) {
        constant(factor * *offset);
      } else {
        term(v.height, factor, view);
      }
    } else {
      // The last baseline is the bottom minus its offset from the bottom. For example, y 5, height
      // 22 and an offset of 4 give 5 + 22 − 4 = 23.
      term(v.height, factor, view);
      constant(-factor * view->lastBaselineOffsetFromBottom());
    }
  }

  View* space_;
  absl::InlinedVector<ItemTerm, 6> terms_;  // a position down a few views, a size
  ConstraintExpression result_;
};

CassowarySolver::Relation solverRelation(LayoutRelation relation) {
  switch (relation) {
    case LayoutRelation::lessThanOrEqual: return CassowarySolver::Relation::lessOrEqual;
    case LayoutRelation::greaterThanOrEqual: return CassowarySolver::Relation::greaterOrEqual;
    case LayoutRelation::equal: break;
  }
  // Equal is also the answer for any value outside the listed cases.
  return CassowarySolver::Relation::equal;
}
}  // namespace

// Example: A.width = 2 × B.width + 10 gives A.width − 2·B.width − 10, related to zero by equality.
ConstraintExpression expressionFor(const LayoutConstraint& constraint, View* space) {
  Builder builder(space);
  builder.attribute(constraint.firstItem(), constraint.firstAttribute(), 1);
  if (constraint.secondItem() != nullptr) {
    builder.attribute(constraint.secondItem(), constraint.secondAttribute(), -constraint.multiplier());
  }
  builder.constant(-constraint.constant());
  return builder.finish(solverRelation(constraint.relation()));
}

ConstraintExpression sizeExpression(LayoutItem& item, LayoutAttribute attribute, LayoutRelation relation,
                                    double constant) {
  Builder builder(nullptr);  // a size reads no position, so no space
  builder.attribute(&item, attribute, 1);
  builder.constant(-constant);
  return builder.finish(solverRelation(relation));
}

}  // namespace pellora::platform
