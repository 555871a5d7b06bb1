/*
 * Gives each layout item four fresh solver variables, and when an item goes away, tells or
 * deactivates the constraints that name it.
 */
#include "platform/ui/LayoutItem.h"

#include "platform/ui/LayoutConstraint.h"

namespace pellora::platform {

namespace {
std::uint64_t nextVariable = 1;
}  // namespace

LayoutItem::LayoutItem() {
  // Ids count up from one across all items, four at a time, so no two items share one: the first
  // item gets 1 to 4, the second 5 to 8.
  variables_ = Variables{nextVariable, nextVariable + 1, nextVariable + 2, nextVariable + 3};
  nextVariable += 4;
}

LayoutItem::~LayoutItem() {
  // The loop walks a copy, so it does not rely on constraintsNaming_ staying unchanged while each
  // constraint is told.
  const auto naming = constraintsNaming_;
  for (LayoutConstraint* constraint : naming) constraint->itemWillGoAway(this);
}

void LayoutItem::deactivateConstraintsNamingItem() {
  // Copies hold the constraints while deactivation drops them from their views.
  std::vector<LayoutConstraintPtr> active;
  for (LayoutConstraint* constraint : constraintsNaming_) {
    if (constraint->isActive() && constraint->kind() == LayoutConstraint::Kind::regular) {
      active.push_back(constraint->shared_from_this());
    }
  }
  for (const auto& constraint : active) constraint->setActive(false);
}

}  // namespace pellora::platform
