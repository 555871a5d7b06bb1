/*
 * Turns layout attributes and relations into the names and symbols that constraint descriptions
 * print, and sorts attributes by axis. Each function is a plain switch over its enum, with no
 * shared state.
 */
#include "platform/ui/LayoutTypes.h"

namespace pellora::platform {

std::string_view attributeName(LayoutAttribute attribute) {
  switch (attribute) {
    case LayoutAttribute::notAnAttribute: return "notAnAttribute";
    case LayoutAttribute::left: return "left";
    case LayoutAttribute::right: return "right";
    case LayoutAttribute::top: return "top";
    case LayoutAttribute::bottom: return "bottom";
    case LayoutAttribute::leading: return "leading";
    case LayoutAttribute::trailing: return "trailing";
    case LayoutAttribute::width: return "width";
    case LayoutAttribute::height: return "height";
    case LayoutAttribute::centerX: return "centerX";
    case LayoutAttribute::centerY: return "centerY";
    case LayoutAttribute::lastBaseline: return "lastBaseline";
    case LayoutAttribute::firstBaseline: return "firstBaseline";
  }
  // Reached only when the value matches no enumerator the switch lists, such as one cast from an
  // out-of-range integer.
  return "?";
}

std::string_view relationSymbol(LayoutRelation relation) {
  switch (relation) {
    case LayoutRelation::lessThanOrEqual: return "<=";
    case LayoutRelation::equal: return "==";
    case LayoutRelation::greaterThanOrEqual: return ">=";
  }
  return "?";
}

// Top, bottom, height, centerY and both baselines are vertical; any other value is horizontal,
// including notAnAttribute and unlisted values, so leading and width both count as horizontal.
Orientation orientationOf(LayoutAttribute attribute) {
  switch (attribute) {
    case LayoutAttribute::top:
    case LayoutAttribute::bottom:
    case LayoutAttribute::height:
    case LayoutAttribute::centerY:
    case LayoutAttribute::lastBaseline:
    case LayoutAttribute::firstBaseline:
      return Orientation::vertical;
    default:
      return Orientation::horizontal;
  }
}

}  // namespace pellora::platform
