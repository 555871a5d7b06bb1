/*
 * Maps the directions that directives name onto the platform's layout attributes and onto their
 * spelled names. The relative directions such as below or after have no single attribute and reach
 * the fatal call. directionName supplies the direction part of constraint identifiers.
 */
#include "toolkit/bricks/SmartLayoutDirectionsType.h"

#include "platform/core/Log.h"

namespace pellora {

using platform::LayoutAttribute;

LayoutAttribute asNSLayoutConstraintAttribute(SmartLayoutDirectionsType direction) {
  switch (direction) {
    case SmartLayoutDirectionsType::top: return LayoutAttribute::top;
    case SmartLayoutDirectionsType::bottom: return LayoutAttribute::bottom;
    case SmartLayoutDirectionsType::left: return LayoutAttribute::left;
    case SmartLayoutDirectionsType::right: return LayoutAttribute::right;
    case SmartLayoutDirectionsType::centerX: return LayoutAttribute::centerX;
    case SmartLayoutDirectionsType::centerY: return LayoutAttribute::centerY;
    // A plain baseline means the first baseline, the same attribute as firstBaseline.
    case SmartLayoutDirectionsType::baseline: return LayoutAttribute::firstBaseline;
    case SmartLayoutDirectionsType::firstBaseline: return LayoutAttribute::firstBaseline;
    case SmartLayoutDirectionsType::lastBaseline: return LayoutAttribute::lastBaseline;
    // There is no default case, so compilers that check switch coverage can warn about a new
    // enumerator left out. Any value that still slips through ends at the fatal call.
    case SmartLayoutDirectionsType::below:
    case SmartLayoutDirectionsType::above:
    case SmartLayoutDirectionsType::before:
    case SmartLayoutDirectionsType::after: break;
  }
  platform::fatal("not supported", "Layout");
}

std::string_view directionName(SmartLayoutDirectionsType direction) {
  switch (direction) {
    case SmartLayoutDirectionsType::below: return "below";
    case SmartLayoutDirectionsType::above: return "above";
    case SmartLayoutDirectionsType::before: return "before";
    case SmartLayoutDirectionsType::after: return "after";
    case SmartLayoutDirectionsType::top: return "top";
    case SmartLayoutDirectionsType::bottom: return "bottom";
    case SmartLayoutDirectionsType::left: return "left";
    case SmartLayoutDirectionsType::right: return "right";
    case SmartLayoutDirectionsType::centerX: return "centerX";
    case SmartLayoutDirectionsType::centerY: return "centerY";
    case SmartLayoutDirectionsType::baseline: return "baseline";
    case SmartLayoutDirectionsType::firstBaseline: return "firstBaseline";
    case SmartLayoutDirectionsType::lastBaseline: return "lastBaseline";
  }
  // Reached only by a value cast into the enumeration from outside its listed members.
  return "?";
}

}  // namespace pellora
