#pragma once
// Layout directives: values that describe relations between layout items (views found by tag or
// capture, layout guides, the container) and make their constraints when applied to a container.
#include <memory>
#include <vector>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutItem.h"
#include "platform/ui/View.h"

namespace pellora {

class LayoutDirective;
using LayoutDirectivePtr = std::shared_ptr<const LayoutDirective>;
using LayoutDirectiveList = std::vector<LayoutDirectivePtr>;
using ConstraintList = std::vector<platform::LayoutConstraintPtr>;

class LayoutDirectiveConvertible {
 public:
  virtual ~LayoutDirectiveConvertible() = default;
  virtual LayoutDirectiveList asLayoutDirective() const = 0;
};

class LayoutDirective : public LayoutDirectiveConvertible, public std::enable_shared_from_this<LayoutDirective> {
 public:
  // The constraints this directive makes for a container view (possibly none).
  virtual ConstraintList createConstraints(platform::View& containerView) const = 0;
  // The item the directive is about.
  virtual platform::LayoutItem* subjectItem(platform::View& containerView) const = 0;
  // The view its constraints are added to.
  virtual platform::View* constraintsTarget(platform::View& containerView) const = 0;

  // A directive stands for the list of itself.
  LayoutDirectiveList asLayoutDirective() const override { return {shared_from_this()}; }
};

// The view a constraint on the item is installed on: its owning view, which must exist.
platform::View* constraintTarget(platform::LayoutItem& item);

// For each directive in order, adds its constraints to its constraints target (which activates them).
void applyLayoutDirectives(const LayoutDirectiveList& directives, platform::View& containerView);

}  // namespace pellora
