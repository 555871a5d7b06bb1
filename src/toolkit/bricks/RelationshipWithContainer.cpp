/*
 * Builds the constraints that place a subject against its container. The subject directive's own
 * constraints come first. One equality follows between the subject's item and the container view,
 * along the two given directions, with multiplier 1 and the inset as constant. The item and the
 * target view are both those of the wrapped subject.
 */
#include "toolkit/bricks/RelationshipWithContainer.h"

#include "toolkit/bricks/LayoutRecipes.h"

namespace pellora {

ConstraintList RelationshipWithContainer::createConstraints(platform::View& containerView) const {
  ConstraintList constraints = subject->createConstraints(containerView);
  auto constraint = platform::LayoutConstraint::make(
      subject->subjectItem(containerView), asNSLayoutConstraintAttribute(subjectDirection),
      platform::LayoutRelation::equal, &containerView, asNSLayoutConstraintAttribute(containerDirection), 1, inset);
  constraint->setPriority(priority);
  // A tagged subject names the new constraint from its tag and direction. For example, a tag
  // described as "icon" with subjectDirection top gives "icon.top()".
  if (const auto* tag = dynamic_cast<const LayoutRecipeNamespace::Tag*>(subject.get())) {
    constraint->setIdentifier(tag->tag()->description() + "." + std::string(directionName(subjectDirection)) + "()");
  }
  constraints.push_back(std::move(constraint));
  return constraints;
}

platform::LayoutItem* RelationshipWithContainer::subjectItem(platform::View& containerView) const {
  return subject->subjectItem(containerView);
}

platform::View* RelationshipWithContainer::constraintsTarget(platform::View& containerView) const {
  return constraintTarget(*subject->subjectItem(containerView));
}

}  // namespace pellora
