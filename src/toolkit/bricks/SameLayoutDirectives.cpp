/*
 * Expands a subject and a list of other items into relationship directives, each comparing the
 * subject with one other item along one direction. They are grouped so that the list's first
 * subject is the subject.
 */
#include "toolkit/bricks/SameLayoutDirectives.h"

#include "toolkit/bricks/RelationshipLayoutDirective.h"

namespace pellora {

std::shared_ptr<const SubjectFirstLayoutDirectiveList> same(SmartLayoutDirectionsType direction,
                                                           const LayoutDirectivePtr& subject,
                                                           const LayoutDirectiveList& others) {
  LayoutDirectiveList array;
  for (const auto& other : others) {
    // Inset 0 with the same direction on both sides means that attribute is equal. An empty others
    // gives an empty list, whose subjectItem later stops the program.
    array.push_back(std::make_shared<RelationshipLayoutDirective>(subject, other, 0, direction, direction,
                                                                  platform::layoutPriority::defaultHigh));
  }
  return std::make_shared<const SubjectFirstLayoutDirectiveList>(std::move(array));
}

}  // namespace pellora
