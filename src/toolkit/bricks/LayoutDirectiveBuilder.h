/*
 * Flattens a mix of directive lists and pointers to directive-convertible objects into one list,
 * keeping the order of the arguments, so that layouts can be written as one block.
 */
#pragma once
// Gathers directives and lists of them into one list, in argument order.
#include <memory>
#include <type_traits>

#include "toolkit/bricks/LayoutDirective.h"

namespace pellora {

class LayoutDirectiveBuilder {
 public:
  template <class... Parts>
  static LayoutDirectiveList buildBlock(const Parts&... parts) {
    // Parts are appended by a left-to-right fold, so the order follows the arguments; with no
    // parts the list is empty.
    LayoutDirectiveList list;
    (append(list, parts), ...);
    return list;
  }

 private:
  static void append(LayoutDirectiveList& list, const LayoutDirectiveList& part) {
    list.insert(list.end(), part.begin(), part.end());
  }
  template <class Part>
  static void append(LayoutDirectiveList& list, const std::shared_ptr<Part>& part)
    requires std::is_base_of_v<LayoutDirectiveConvertible, std::remove_const_t<Part>>
  {
    // A single directive yields the list of itself, so it is added as one element.
    append(list, part->asLayoutDirective());
  }
};

}  // namespace pellora
