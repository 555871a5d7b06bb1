/*
 * Keeps the scroll position, which is the bounds origin, inside the document view's frame. Setting
 * a document, layout, a document resize and any explicit scroll all go through scrollToPoint,
 * which clamps the point, sets the origin and then tells the document and an enclosing scroll
 * view. Drawing only fills the dirty area with the background colour when that is turned on.
 */
#include "platform/ui/ClipView.h"

#include <algorithm>

#include "platform/ui/DrawingContext.h"
#include "platform/ui/ScrollView.h"

namespace pellora::platform {

ClipView::ClipView(const Rect& frame) : View(frame) {}

void ClipView::setDocumentView(std::shared_ptr<View> document) {
  // Setting the same document again does nothing, so the scroll position is left alone.
  if (document == document_) return;
  if (document_ != nullptr) document_->removeFromSuperview();
  document_ = std::move(document);
  if (document_ != nullptr) addSubview(document_);
  // The current origin is clamped again against the new document; with no document it goes to
  // zero.
  scrollToPoint(bounds().origin);
}

Point ClipView::constrainScrollPoint(Point point) const {
  if (document_ == nullptr) return Point{};
  const Rect document = document_->frame();
  const Size size = frame().size;
  // Each axis is clamped between the document's min edge and its max edge less the clip size. The
  // max() keeps the range valid when the document is smaller: a document 300 high in a 500-high
  // clip gives an upper bound of max(0, -200) = 0, so y is 0.
  return Point{std::clamp(point.x, document.minX(), std::max(document.minX(), document.maxX() - size.width)),
               std::clamp(point.y, document.minY(), std::max(document.minY(), document.maxY() - size.height))};
}

void ClipView::scrollToPoint(Point point) {
  setBoundsOrigin(constrainScrollPoint(point));
  scrollDidChange();
}

Rect ClipView::documentVisibleRect() const {
  if (document_ == nullptr) return Rect();
  // The clip bounds are moved into document coordinates and cut to the document's bounds, so area
  // past the document is not reported.
  return document_->convertRectFromView(bounds(), this).intersection(document_->bounds());
}

void ClipView::setDrawsBackground(bool draws) {
  drawsBackground_ = draws;
  setNeedsDisplay(true);
}

void ClipView::setBackgroundColor(Color color) {
  backgroundColor_ = color;
  setNeedsDisplay(true);
}

void ClipView::draw(const Rect& dirtyRect) {
  DrawingContext* context = DrawingContext::current();
  if (!drawsBackground_ || context == nullptr) return;
  context->setFillColor(backgroundColor_);
  context->fillRect(dirtyRect, CompositingOperation::sourceOver);
}

// The scroll position stays within the document as it and the clip view change size.
void ClipView::didChangeFrameOfSubview(View& subview) {
  if (&subview == document_.get()) scrollToPoint(bounds().origin);
}

void ClipView::willRemoveSubview(View& subview) {
  // Clearing the pointer keeps document_ from naming a view that is no longer a subview.
  if (&subview == document_.get()) document_.reset();
}

void ClipView::layout() { scrollToPoint(bounds().origin); }

void ClipView::scrollDidChange() {
  // The document's visible part moved: a table makes the views of the rows that came in.
  if (document_) document_->updateTrackingAreas();
  // Only a ScrollView superview is told of the change; any other superview is left alone.
  if (auto* scrollView = dynamic_cast<ScrollView*>(superview())) scrollView->reflectScrolledClipView(*this);
}

}  // namespace pellora::platform
