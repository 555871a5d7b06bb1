/*
 * Runs each directive in the list and joins their constraints in list order. Questions about the
 * subject and the target go only to the first directive. The subjects of later directives play no
 * part in where the constraints are installed.
 */
#include "toolkit/bricks/SubjectFirstLayoutDirectiveList.h"

#include "platform/core/Log.h"

namespace pellora {

ConstraintList SubjectFirstLayoutDirectiveList::createConstraints(platform::View& containerView) const {
  ConstraintList constraints;
  for (const auto& directive : array) {
    const ConstraintList made = directive->createConstraints(containerView);
    constraints.insert(constraints.end(), made.begin(), made.end());
  }
  return constraints;
}

const LayoutDirective& SubjectFirstLayoutDirectiveList::first() const {
  // An empty list ends the program here rather than yielding a null item.
  if (array.empty()) platform::fatal("SubjectFirstLayoutDirectiveList has no directive", "Layout");
  return *array.front();
}

platform::LayoutItem* SubjectFirstLayoutDirectiveList::subjectItem(platform::View& containerView) const {
  return first().subjectItem(containerView);
}

platform::View* SubjectFirstLayoutDirectiveList::constraintsTarget(platform::View& containerView) const {
  return constraintTarget(*first().subjectItem(containerView));
}

}  // namespace pellora
