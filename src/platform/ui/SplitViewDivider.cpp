/*
 * A grip view that paints one divider's band and turns presses and drags on it into divider moves
 * on its split view, forwarding a double-click as a collapse toggle.
 */
#include "platform/ui/SplitViewDivider.h"

#include "platform/ui/DrawingContext.h"
#include "platform/ui/SplitView.h"

namespace pellora::platform {

SplitViewDivider::SplitViewDivider(SplitView& splitView, int index) : splitView_(splitView), index_(index) {}

Rect SplitViewDivider::lineRect() const {
  const double thickness = splitView_.dividerThickness();
  const Size size = frame().size;
  // Centres the band across the grip: a 9-wide grip with a 1-point divider puts the band at x 4.
  if (splitView_.isVertical()) return Rect((size.width - thickness) / 2, 0, thickness, size.height);
  return Rect(0, (size.height - thickness) / 2, size.width, thickness);
}

void SplitViewDivider::draw(const Rect&) {
  DrawingContext* context = DrawingContext::current();
  if (context == nullptr) return;
  context->setFillColor(splitView_.dividerColor());
  context->fillRect(lineRect(), CompositingOperation::sourceOver);
}

double SplitViewDivider::coordinate(const Event& event) const {
  const Point point = splitView_.convertPointFromView(event.locationInWindow, nullptr);
  return splitView_.isVertical() ? point.x : point.y;
}

void SplitViewDivider::mouseDown(const Event& event) {
  if (event.clickCount >= 2) return splitView_.dividerDoubleClicked(index_);
  // Keeps the pointer's offset into the divider, so a drag moves it by the pointer's travel
  // instead of snapping its edge under the pointer; a double-click returns before this.
  grabOffset_ = coordinate(event) - splitView_.positionOfDivider(index_);
}

void SplitViewDivider::mouseDragged(const Event& event) {
  splitView_.setPositionOfDivider(coordinate(event) - grabOffset_, index_);
}

void SplitViewDivider::mouseUp(const Event&) {}

}  // namespace pellora::platform
