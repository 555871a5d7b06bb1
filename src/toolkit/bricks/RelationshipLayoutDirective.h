/*
 * A layout directive that relates two other directives and holds the edges, offset and priority of
 * that relation. It reports the subject's item as its own, so another relationship can use it in
 * place of its subject.
 */
#pragma once
// subject.subjectDirection = object.objectDirection + inset, at a priority.
#include "toolkit/bricks/LayoutDirective.h"
#include "toolkit/bricks/SmartLayoutDirectionsType.h"

namespace pellora {

class RelationshipLayoutDirective : public LayoutDirective {
 public:
  // Every member is const and is set only here, so the relation cannot change after construction.
  RelationshipLayoutDirective(LayoutDirectivePtr subject, LayoutDirectivePtr object, double inset,
                              SmartLayoutDirectionsType subjectDirection, SmartLayoutDirectionsType objectDirection,
                              platform::LayoutPriority priority)
      : subject(std::move(subject)),
        object(std::move(object)),
        inset(inset),
        subjectDirection(subjectDirection),
        objectDirection(objectDirection),
        priority(priority) {}

  ConstraintList createConstraints(platform::View& containerView) const override;
  platform::LayoutItem* subjectItem(platform::View& containerView) const override;
  // The items' common owning view, or the container when they belong to different views.
  platform::View* constraintsTarget(platform::View& containerView) const override;

  const LayoutDirectivePtr subject;
  const LayoutDirectivePtr object;
  // The constant added to the object's edge: with inset 8, the subject's edge equals the object's
  // edge plus 8.
  const double inset;
  const SmartLayoutDirectionsType subjectDirection;
  const SmartLayoutDirectionsType objectDirection;
  // Applied only to the constraint that joins the two edges.
  const platform::LayoutPriority priority;
};

}  // namespace pellora
