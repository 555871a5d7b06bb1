/*
 * Appends constraints that relate the maker's subject to a second view to the maker's list. pin
 * relates two edges with a constant. height ties the subject's height to the other view's width.
 * place is pin with the inset of the current Bricks factory.
 */
#include "toolkit/bricks/LayoutConstraintMakerWithRelation.h"

#include "platform/core/Log.h"
#include "toolkit/bricks/BricksFactory.h"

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

LayoutConstraintMakerWithRelation& LayoutConstraintMakerWithRelation::place(LayoutAttribute subjectAttribute,
                                                                            LayoutAttribute relationAttribute) {
  const auto factory = BricksFactory::current();
  // Without a current factory there is no inset to read, so the program stops.
  if (factory == nullptr) platform::fatal("place needs a current Bricks factory", "BricksFactory");
  double inset = 0;
  switch (subjectAttribute) {
    case LayoutAttribute::left: case LayoutAttribute::leading: inset = factory->inheritedHorizontalInset(); break;
    // Right, trailing and bottom get negative insets so that the subject sits inside the relation,
    // e.g. an inset of 8 gives subject.right = relation.right − 8.
    case LayoutAttribute::right: case LayoutAttribute::trailing: inset = -factory->inheritedHorizontalInset(); break;
    case LayoutAttribute::top: inset = factory->inheritedVerticalInset(); break;
    case LayoutAttribute::bottom: inset = -factory->inheritedVerticalInset(); break;
    // Any other attribute, such as width or a centre, is pinned with no inset.
    default: break;
  }
  return pin(subjectAttribute, relationAttribute, inset);
}

}  // namespace pellora
