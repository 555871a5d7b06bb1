#pragma once
// Where a popover goes on the screen: beside a rectangle at the preferred edge, on the opposite
// edge when the preferred side has no room and the other has, and slid along the edge to stay on
// the screen. Works in screen coordinates with y down (the desktop's); maxY is the edge above the
// rectangle as the user sees it, minY the one below.
#include "platform/ui/Geometry.h"

namespace pellora::platform {

enum class RectEdge { minX = 0, minY = 1, maxX = 2, maxY = 3 };

struct PopoverPlacement {
  Rect frame;
  RectEdge edge = RectEdge::maxY;  // the edge of the rectangle the popover sits at

  // `gap` points are left between the rectangle and the popover.
  static PopoverPlacement place(const Rect& anchor, Size size, RectEdge preferred, const Rect& screen, double gap = 2);
};

}  // namespace pellora::platform
