#include "toolkit/bricks/LayoutConstraintMakerWithRelation.h"

namespace pellora {

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

LayoutConstraintMakerWithRelation& LayoutConstraintMakerWithRelation::pin(LayoutAttribute subjectAttribute,
                                                                          LayoutAttribute relationAttribute,
                                                                          double constant) {
  container_.append(LayoutConstraint::make(&container_.subject(), subjectAttribute, LayoutRelation::equal, &relation_,
                                           relationAttribute, 1, constant));
  return *this;
}

LayoutConstraintMakerWithRelation& LayoutConstraintMakerWithRelation::height(double multiplier) {
  container_.append(LayoutConstraint::make(&container_.subject(), LayoutAttribute::height, LayoutRelation::equal,
                                           &relation_, LayoutAttribute::width, multiplier, 0));
  return *this;
}

}  // namespace pellora
