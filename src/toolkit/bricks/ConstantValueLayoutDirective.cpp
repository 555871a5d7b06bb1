/*
 * Adds one constraint that ties an attribute of the subject's item to a constant, after the
 * constraints the subject itself makes. Item lookup and constraint target are passed through to
 * the subject.
 */
#include "toolkit/bricks/ConstantValueLayoutDirective.h"

namespace pellora {

ConstraintList ConstantValueLayoutDirective::createConstraints(platform::View& containerView) const {
  ConstraintList constraints = subject->createConstraints(containerView);
  // With no second item, notAnAttribute and a multiplier of 1, value is the whole right-hand side:
  // a width attribute with equal and 40 gives width == 40.
  auto constraint = platform::LayoutConstraint::make(subject->subjectItem(containerView), attribute, relatedBy, nullptr,
                                                     platform::LayoutAttribute::notAnAttribute, 1, value);
  constraint->setPriority(priority);
  constraints.push_back(std::move(constraint));
  return constraints;
}

platform::LayoutItem* ConstantValueLayoutDirective::subjectItem(platform::View& containerView) const {
  return subject->subjectItem(containerView);
}

platform::View* ConstantValueLayoutDirective::constraintsTarget(platform::View& containerView) const {
  // Dereferences the subject's item, so the subject must supply one.
  return constraintTarget(*subject->subjectItem(containerView));
}

}  // namespace pellora
