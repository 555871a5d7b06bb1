/*
 * Declares same and three variadic wrappers that fix the direction to vertical centres, left edges
 * or right edges. Each wrapper gathers its arguments into a LayoutDirectiveList through a braced
 * list, so every extra argument must convert to a LayoutDirectivePtr.
 */
#pragma once
// Lines items up with a subject: for each other item, one relationship of the same direction on
// both sides, inset 0, priority 750, all about the subject.
#include <memory>

#include "toolkit/bricks/LayoutDirective.h"
#include "toolkit/bricks/SmartLayoutDirectionsType.h"
#include "toolkit/bricks/SubjectFirstLayoutDirectiveList.h"

namespace pellora {

std::shared_ptr<const SubjectFirstLayoutDirectiveList> same(SmartLayoutDirectionsType direction,
                                                           const LayoutDirectivePtr& subject,
                                                           const LayoutDirectiveList& others);

template <class... Items>
std::shared_ptr<const SubjectFirstLayoutDirectiveList> sameCenterY(const LayoutDirectivePtr& subject,
                                                                   const Items&... others) {
  // sameCenterY(a, b, c) yields two relationships on centerY, a with b and a with c. Called with a
  // subject alone, it gives an empty list.
  return same(SmartLayoutDirectionsType::centerY, subject, {others...});
}
template <class... Items>
std::shared_ptr<const SubjectFirstLayoutDirectiveList> sameFlushLeft(const LayoutDirectivePtr& subject,
                                                                     const Items&... others) {
  return same(SmartLayoutDirectionsType::left, subject, {others...});
}
template <class... Items>
std::shared_ptr<const SubjectFirstLayoutDirectiveList> sameFlushRight(const LayoutDirectivePtr& subject,
                                                                      const Items&... others) {
  return same(SmartLayoutDirectionsType::right, subject, {others...});
}

}  // namespace pellora
