/*
 * Builds constraints for the maker's subject. The dimension helpers make constant size constraints
 * with no second item, and fillContainer makes four edge constraints to the superview. Each
 * constraint is appended to the list and none is installed here.
 */
#include "toolkit/bricks/LayoutConstraintMaker.h"

#include "platform/core/Log.h"

namespace pellora {

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

LayoutConstraintMaker& LayoutConstraintMaker::dimension(LayoutAttribute attribute, LayoutRelation relation,
                                                        double constant) {
  // With no second item, notAnAttribute and multiplier 1 the constraint is a constant, e.g.
  // width(120) gives subject.width = 120 and minWidth(80) gives subject.width ≥ 80.
  append(LayoutConstraint::make(&subject_, attribute, relation, nullptr, LayoutAttribute::notAnAttribute, 1, constant));
  return *this;
}

LayoutConstraintMaker& LayoutConstraintMaker::width(double constant) {
  return dimension(LayoutAttribute::width, LayoutRelation::equal, constant);
}

LayoutConstraintMaker& LayoutConstraintMaker::minWidth(double constant) {
  return dimension(LayoutAttribute::width, LayoutRelation::greaterThanOrEqual, constant);
}

LayoutConstraintMaker& LayoutConstraintMaker::maxWidth(double constant) {
  return dimension(LayoutAttribute::width, LayoutRelation::lessThanOrEqual, constant);
}

LayoutConstraintMaker& LayoutConstraintMaker::height(double constant) {
  return dimension(LayoutAttribute::height, LayoutRelation::equal, constant);
}

LayoutConstraintMaker& LayoutConstraintMaker::minHeight(double constant) {
  return dimension(LayoutAttribute::height, LayoutRelation::greaterThanOrEqual, constant);
}

LayoutConstraintMaker& LayoutConstraintMaker::fillContainer() {
  platform::View* container = subject_.superview();
  // The edges need the container as second item, so a subject without a superview stops the
  // program.
  if (container == nullptr) platform::fatal("fillContainer() needs a view that has a superview", "Layout");
  for (LayoutAttribute attribute :
       {LayoutAttribute::top, LayoutAttribute::bottom, LayoutAttribute::left, LayoutAttribute::right}) {
    // Each edge pairs with the same edge of the container, e.g. subject.left = container.left + 0.
    append(LayoutConstraint::make(&subject_, attribute, LayoutRelation::equal, container, attribute, 1, 0));
  }
  return *this;
}

}  // namespace pellora
