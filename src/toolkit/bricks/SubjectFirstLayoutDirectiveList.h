#pragma once
// Directives that share their first subject; they act as one directive about that subject.
#include "toolkit/bricks/LayoutDirective.h"

namespace pellora {

class SubjectFirstLayoutDirectiveList : public LayoutDirective {
 public:
  explicit SubjectFirstLayoutDirectiveList(LayoutDirectiveList array) : array(std::move(array)) {}

  ConstraintList createConstraints(platform::View& containerView) const override;
  // Those of the first element; an empty list stops the program.
  platform::LayoutItem* subjectItem(platform::View& containerView) const override;
  platform::View* constraintsTarget(platform::View& containerView) const override;

  const LayoutDirectiveList array;

 private:
  const LayoutDirective& first() const;
};

}  // namespace pellora
