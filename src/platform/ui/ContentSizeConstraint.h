#pragma once
// A view's intrinsic content size as its layout engine holds it: per axis, hugging (the size may
// not grow past the content) and compression resistance (nor shrink below it). Nearly every leaf
// has them, so they are kept as a small record inside the view rather than as LayoutConstraint
// objects; a slot's constant's address is its key in the solver, and a LayoutConstraint is made for
// one only when it is reported or logged. Fields by kind, so that what a pass reads lies together.
#include <array>

#include "platform/ui/LayoutTypes.h"

namespace pellora::platform {

struct ContentSizeConstraints {
  // Slots: width hugging, width compression resistance, height hugging, height compression resistance.
  static constexpr int slotCount = 4;
  struct State {
    bool active = false;  // the axis has a metric
    bool inSolver = false;
    bool broken = false;  // required, and contradicting the others
  };

  std::array<double, slotCount> constants{};  // the content's metric on the slot's axis
  std::array<LayoutPriority, slotCount> priorities{};
  std::array<State, slotCount> states{};
};

}  // namespace pellora::platform
