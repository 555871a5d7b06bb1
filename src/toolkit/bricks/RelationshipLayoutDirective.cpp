/*
 * Turns one relationship into a list of constraints: the subject's and object's own constraints,
 * then one equality constraint that joins the subject's edge to the object's edge with multiplier
 * 1 and the inset as its constant. It also picks the view that should hold the constraints.
 */
#include "toolkit/bricks/RelationshipLayoutDirective.h"

#include "toolkit/bricks/LayoutRecipes.h"

namespace pellora {

namespace {
const LayoutRecipeNamespace::Tag* asTag(const LayoutDirectivePtr& directive) {
  return dynamic_cast<const LayoutRecipeNamespace::Tag*>(directive.get());
}
}  // namespace

ConstraintList RelationshipLayoutDirective::createConstraints(platform::View& containerView) const {
  ConstraintList constraints = subject->createConstraints(containerView);
  const ConstraintList objects = object->createConstraints(containerView);
  // Order in the list: the subject's constraints, then the object's, then the joining constraint
  // last.
  constraints.insert(constraints.end(), objects.begin(), objects.end());
  auto constraint = platform::LayoutConstraint::make(
      subject->subjectItem(containerView), asNSLayoutConstraintAttribute(subjectDirection),
      platform::LayoutRelation::equal, object->subjectItem(containerView),
      asNSLayoutConstraintAttribute(objectDirection), 1, inset);
  // Only the joining constraint gets this priority; the constraints of the subject and object keep
  // their own.
  constraint->setPriority(priority);
  // The identifier is set only when both sides are tags. For example, with tag descriptions
  // "title" and "icon" and a direction named X, it reads "title.X(icon)".
  if (const auto* subjectTag = asTag(subject)) {
    if (const auto* objectTag = asTag(object)) {
      constraint->setIdentifier(subjectTag->tag()->description() + "." + std::string(directionName(subjectDirection)) +
                                "(" + objectTag->tag()->description() + ")");
    }
  }
  constraints.push_back(std::move(constraint));
  return constraints;
}

platform::LayoutItem* RelationshipLayoutDirective::subjectItem(platform::View& containerView) const {
  return subject->subjectItem(containerView);
}

platform::View* RelationshipLayoutDirective::constraintsTarget(platform::View& containerView) const {
  platform::View* owner = subject->subjectItem(containerView)->owningView();
  // An item with no owning view falls back to the container, and so do items in two different
  // views.
  if (owner != nullptr && owner == object->subjectItem(containerView)->owningView()) return owner;
  return &containerView;
}

}  // namespace pellora
