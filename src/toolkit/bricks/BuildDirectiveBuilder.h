#pragma once
// Gathers directives and lists of directives into one list, in argument order; screens write
// their trees, and containers their children, with it.
#include <memory>
#include <type_traits>

#include "platform/core/Log.h"
#include "toolkit/bricks/BuildDirective.h"

namespace pellora {

class BuildDirectiveBuilder {
 public:
  template <class... Parts>
  static BuildDirectiveList buildBlock(const Parts&... parts) {
    platform::debugLog("results builder - buildBlock( values )");
    BuildDirectiveList list;
    (append(list, parts), ...);
    return list;
  }

 private:
  static void append(BuildDirectiveList& list, const BuildDirectiveList& part) {
    list.insert(list.end(), part.begin(), part.end());
  }
  template <class Part>
  static void append(BuildDirectiveList& list, const std::shared_ptr<Part>& part)
    requires std::is_base_of_v<BuildDirectiveConvertible, Part>
  {
    append(list, part->asBuildDirective());
  }
};

}  // namespace pellora
