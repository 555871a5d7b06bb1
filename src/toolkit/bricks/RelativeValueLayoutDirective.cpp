/*
 * Makes one constraint between the items of two directives on the same attribute, with the given
 * relation, multiplier 1 and constant 0. It reports the subject's item and target, so layout
 * treats it as a directive about the subject.
 */
#include "toolkit/bricks/RelativeValueLayoutDirective.h"

namespace pellora {

ConstraintList RelativeValueLayoutDirective::createConstraints(platform::View& containerView) const {
  return {platform::LayoutConstraint::make(subject->subjectItem(containerView), attribute, relatedBy,
                                           object->subjectItem(containerView), attribute, 1, 0)};
}

platform::LayoutItem* RelativeValueLayoutDirective::subjectItem(platform::View& containerView) const {
  return subject->subjectItem(containerView);
}

platform::View* RelativeValueLayoutDirective::constraintsTarget(platform::View& containerView) const {
  return constraintTarget(*subject->subjectItem(containerView));
}

}  // namespace pellora
