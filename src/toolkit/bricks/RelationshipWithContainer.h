/*
 * Declares a directive that keeps a subject directive's constraints and adds one tying the
 * subject's edge, centre or baseline to one of the container's. Every setting is fixed at
 * construction. The subject is shared, so one subject directive can sit in several relationships.
 */
#pragma once
// subject.subjectDirection = container.containerDirection + inset, at a priority.
#include "toolkit/bricks/LayoutDirective.h"
#include "toolkit/bricks/SmartLayoutDirectionsType.h"

namespace pellora {

class RelationshipWithContainer : public LayoutDirective {
 public:
  RelationshipWithContainer(LayoutDirectivePtr subject, double inset, SmartLayoutDirectionsType subjectDirection,
                            SmartLayoutDirectionsType containerDirection, platform::LayoutPriority priority)
      : subject(std::move(subject)),
        inset(inset),
        subjectDirection(subjectDirection),
        containerDirection(containerDirection),
        priority(priority) {}

  ConstraintList createConstraints(platform::View& containerView) const override;
  platform::LayoutItem* subjectItem(platform::View& containerView) const override;
  platform::View* constraintsTarget(platform::View& containerView) const override;

  const LayoutDirectivePtr subject;
  // Added as given and never mirrored: right against right with inset 8 makes subject.right =
  // container.right + 8.
  const double inset;
  const SmartLayoutDirectionsType subjectDirection;
  // below, above, before and after stop the program once constraints are made.
  const SmartLayoutDirectionsType containerDirection;
  const platform::LayoutPriority priority;
};

}  // namespace pellora
