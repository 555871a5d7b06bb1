/*
 * Declares a directive that wraps another directive and adds one constant constraint to it. The
 * wrapped directive, attribute, relation, constant and priority are all fixed at construction.
 */
#pragma once
// subject.attribute (relation) value, at a priority.
#include "toolkit/bricks/LayoutDirective.h"

namespace pellora {

class ConstantValueLayoutDirective : public LayoutDirective {
 public:
  ConstantValueLayoutDirective(LayoutDirectivePtr subject, platform::LayoutAttribute attribute,
                               platform::LayoutRelation relatedBy, double value, platform::LayoutPriority priority)
      : subject(std::move(subject)), attribute(attribute), relatedBy(relatedBy), value(value), priority(priority) {}

  ConstraintList createConstraints(platform::View& containerView) const override;
  platform::LayoutItem* subjectItem(platform::View& containerView) const override;
  platform::View* constraintsTarget(platform::View& containerView) const override;

  // The wrapped directive. Its constraints come first in the returned list, and it supplies the
  // item the constant constraint is placed on.
  const LayoutDirectivePtr subject;
  const platform::LayoutAttribute attribute;
  const platform::LayoutRelation relatedBy;
  const double value;
  const platform::LayoutPriority priority;
};

}  // namespace pellora
