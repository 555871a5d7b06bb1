/*
 * A box draws only as a separator: a one-point line through the centre of its bounds, along its
 * longer side. As a separator it reports an intrinsic size only across that line.
 */
#include "platform/ui/Box.h"

#include "platform/ui/DrawingContext.h"

namespace pellora::platform {

Box::Box(const Rect& frame) : View(frame) {}

void Box::setBoxType(BoxType type) {
  boxType_ = type;
  invalidateIntrinsicContentSize();
  setNeedsDisplay(true);
}

Size Box::intrinsicContentSize() const {
  // Other box types keep View's intrinsic size.
  if (boxType_ != BoxType::separator) return View::intrinsicContentSize();
  return isHorizontal() ? Size{noIntrinsicMetric, 1} : Size{1, noIntrinsicMetric};
}

void Box::draw(const Rect&) {
  DrawingContext* context = DrawingContext::current();
  if (boxType_ != BoxType::separator || context == nullptr) return;
  const Rect b = bounds();
  // For bounds of 100 by 10 (horizontal), the line spans y from 4.5 to 5.5, centred on midY 5.
  const Rect line = isHorizontal() ? Rect(b.minX(), b.midY() - 0.5, b.width(), 1) : Rect(b.midX() - 0.5, b.minY(), 1, b.height());
  context->setFillColor(Color::separatorColor());
  context->fillRect(line, CompositingOperation::sourceOver);
}

}  // namespace pellora::platform
