#pragma once
// The directions that layout directives name, and the layout attribute each one stands for.
#include <string_view>

#include "platform/ui/LayoutTypes.h"

namespace pellora {

enum class SmartLayoutDirectionsType {
  below,
  above,
  before,
  after,
  top,
  bottom,
  left,
  right,
  centerX,
  centerY,
  baseline,
  firstBaseline,
  lastBaseline,
};

// The attribute of a direction; below, above, before and after have none and stop the program.
platform::LayoutAttribute asNSLayoutConstraintAttribute(SmartLayoutDirectionsType direction);
// The direction's name as the enumeration spells it ("centerX").
std::string_view directionName(SmartLayoutDirectionsType direction);

}  // namespace pellora
