/*
 * Finds a popover's frame: picks the side, puts the frame beside the anchor with the gap, centres
 * it along that edge, then clamps it into the screen.
 */
#include "platform/ui/PopoverPlacement.h"

#include <algorithm>

namespace pellora::platform {

namespace {
RectEdge opposite(RectEdge edge) {
  switch (edge) {
    case RectEdge::minX: return RectEdge::maxX;
    case RectEdge::maxX: return RectEdge::minX;
    case RectEdge::minY: return RectEdge::maxY;
    case RectEdge::maxY: return RectEdge::minY;
  }
  // Reached only for a value outside the enum.
  return edge;
}

// The room between the rectangle's edge and the screen's, on that side.
double room(const Rect& anchor, RectEdge edge, const Rect& screen) {
  switch (edge) {
    case RectEdge::minX: return anchor.minX() - screen.minX();
    case RectEdge::maxX: return screen.maxX() - anchor.maxX();
    // Can be negative when the anchor reaches past the screen.
    case RectEdge::maxY: return anchor.minY() - screen.minY();  // above, y down
    case RectEdge::minY: return screen.maxY() - anchor.maxY();
  }
  return 0;
}

double slide(double start, double length, double low, double high) {
  // Keeps [start, start + length] inside [low, high]; start 950, length 100, screen 0 to 1000
  // gives 900. Longer than the screen, the low edge wins.
  return std::max(low, std::min(start, high - length));
}
}  // namespace

PopoverPlacement PopoverPlacement::place(const Rect& anchor, Size size, RectEdge preferred, const Rect& screen, double gap) {
  const bool sideways = preferred == RectEdge::minX || preferred == RectEdge::maxX;
  const double needed = (sideways ? size.width : size.height) + gap;
  RectEdge edge = preferred;
  const double there = room(anchor, preferred, screen);
  const double across = room(anchor, opposite(preferred), screen);
  // Flips only when the preferred side is too small and the other is roomier. Anchor y 10 to 30,
  // screen 0 to 800, height 200, gap 2, preferred maxY: there 10 < 202, across 770, so minY and
  // origin.y 32.
  if (there < needed && across > there) edge = opposite(preferred);

  Point origin;
  switch (edge) {
    case RectEdge::minX: origin.x = anchor.minX() - gap - size.width; break;
    case RectEdge::maxX: origin.x = anchor.maxX() + gap; break;
    case RectEdge::maxY: origin.y = anchor.minY() - gap - size.height; break;
    case RectEdge::minY: origin.y = anchor.maxY() + gap; break;
  }
  // A flip stays on the preferred edge's axis, so sideways still holds for the chosen edge.
  if (sideways) {
    origin.y = anchor.minY() + (anchor.height() - size.height) / 2;
  } else {
    origin.x = anchor.minX() + (anchor.width() - size.width) / 2;
  }
  // On the screen, whatever the side: along the edge first, then across it as a last resort.
  origin.x = slide(origin.x, size.width, screen.minX(), screen.maxX());
  origin.y = slide(origin.y, size.height, screen.minY(), screen.maxY());
  return PopoverPlacement{Rect(origin, size), edge};
}

}  // namespace pellora::platform
