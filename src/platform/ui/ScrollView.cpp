/*
 * A scroll view owns a clip view that holds the document view and is framed inside the border and
 * below a table's header. reflectScrolledClipView keeps the header at the clip view's horizontal
 * scroll, tells the peer, and reports changes of the vertical scroller's width; the scroller
 * setters call it so changes show at once. The wheel moves the clip view's bounds origin, and the
 * header is taken from a TableView document only.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/DrawingContext.h"
#include "platform/ui/TableHeaderView.h"
#include "platform/ui/ViewPeer.h"

namespace pellora::platform {

namespace {
constexpr Color borderColor{0.6, 0.6, 0.6, 1};
}  // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame), contentView_(std::make_shared<ClipView>()) {
  addSubview(contentView_);
}

void ScrollView::setContentView(std::shared_ptr<ClipView> clipView) {
  // A null clip view, or the one already in place, changes nothing.
  if (clipView == nullptr || clipView == contentView_) return;
  // The scroll view takes its own reference to the document before the old clip view gives it up,
  // then hands it to the new one.
  std::shared_ptr<View> document = contentView_->documentView() != nullptr
                                       ? contentView_->documentView()->shared_from_this()
                                       : nullptr;
  // The background is the scroll view's: the new clip view takes it over.
  clipView->setDrawsBackground(contentView_->drawsBackground());
  clipView->setBackgroundColor(contentView_->backgroundColor());
  contentView_->setDocumentView(nullptr);
  contentView_->removeFromSuperview();
  contentView_ = std::move(clipView);
  addSubview(contentView_);
  if (document != nullptr) contentView_->setDocumentView(std::move(document));
  setNeedsLayout(true);
}

void ScrollView::setDocumentView(std::shared_ptr<View> document) {
  contentView_->setDocumentView(std::move(document));
  setNeedsLayout(true);
}

View* ScrollView::headerView() const {
  // Any document other than a TableView gives no header.
  const auto* table = dynamic_cast<const TableView*>(documentView());
  return table != nullptr ? table->headerView() : nullptr;
}

void ScrollView::setHasVerticalScroller(bool has) {
  hasVerticalScroller_ = has;
  reflectScrolledClipView(*contentView_);
}

void ScrollView::setHasHorizontalScroller(bool has) {
  hasHorizontalScroller_ = has;
  reflectScrolledClipView(*contentView_);
}

void ScrollView::setAutohidesScrollers(bool autohides) {
  autohidesScrollers_ = autohides;
  reflectScrolledClipView(*contentView_);
}

void ScrollView::setScrollerControlSize(ControlSize size) {
  scrollerControlSize_ = size;
  reflectScrolledClipView(*contentView_);
}

void ScrollView::setBorderType(BorderType type) {
  borderType_ = type;
  setNeedsLayout(true);
  setNeedsDisplay(true);
}

bool ScrollView::showsVerticalScroller() const {
  const View* document = documentView();
  if (!hasVerticalScroller_ || document == nullptr) return false;
  // Autohiding shows it only when the document is taller than the clip view: 500 in 300 shows it,
  // 300 in 300 does not.
  return !autohidesScrollers_ || document->frame().height() > contentView_->frame().height();
}

bool ScrollView::showsHorizontalScroller() const {
  const View* document = documentView();
  if (!hasHorizontalScroller_ || document == nullptr) return false;
  return !autohidesScrollers_ || document->frame().width() > contentView_->frame().width();
}

// Thinner than 8 points, a scroller has no room for its arrows and its knob's edges: it is drawn
// as a sliver, so mini ones are as thin as small ones.
double ScrollView::scrollerThickness(ControlSize size) {
  switch (size) {
    case ControlSize::small:
    case ControlSize::mini: return 8;
    default: return 10;
  }
}

double ScrollView::verticalScrollerWidth() const {
  return showsVerticalScroller() ? scrollerThickness(scrollerControlSize_) : 0;
}

void ScrollView::reflectScrolledClipView(ClipView& clipView) {
  // A clip view other than this scroll view's own is ignored.
  if (&clipView != contentView_.get()) return;
  // The header follows only the horizontal scroll; its y stays 0.
  if (header_ != nullptr) header_->setBoundsOrigin(Point{clipView.bounds().origin.x, 0});
  if (peer() != nullptr) peer()->propertiesChanged(*this);
  const double width = verticalScrollerWidth();
  // verticalScrollerWidthChanged runs only when the width really changes, not on every reflect.
  if (width == verticalScrollerWidthTold_) return;
  verticalScrollerWidthTold_ = width;
  verticalScrollerWidthChanged();
}

// Wheel deltas move the content with the fingers: a positive y shows what lies above.
void ScrollView::scrollWheel(const Event& event) {
  const Point origin = contentView_->bounds().origin;
  // Flipped content reverses the sign: delta 10 with origin.y 100 scrolls to 90.
  const double dy = contentView_->isFlipped() ? -event.scrollingDeltaY : event.scrollingDeltaY;
  contentView_->scrollToPoint(Point{origin.x - event.scrollingDeltaX, origin.y + dy});
}

void ScrollView::draw(const Rect&) {
  DrawingContext* context = DrawingContext::current();
  // No border, or no current context, draws nothing.
  if (borderType_ == BorderType::noBorder || context == nullptr) return;
  context->setStrokeColor(borderColor);
  // A 1-point frame, matching the 1-point inset layout leaves.
  context->frameRect(bounds(), 1);
}

// Frame-managed unless constraints place it: the clip view fills the scroll view inside its border,
// below a table's header.
void ScrollView::layout() {
  const double inset = borderType_ == BorderType::noBorder ? 0 : 1;
  const Size size = frame().size;
  // Clamped to zero so a scroll view smaller than its border gets an empty area, not a negative
  // one.
  Rect area(inset, inset, std::max(0.0, size.width - 2 * inset), std::max(0.0, size.height - 2 * inset));
  // Placed from the full area's top before the area shrinks by the header's height.
  placeHeader(area);
  if (header_ != nullptr) area.size.height = std::max(0.0, area.height() - header_->frame().height());
  // A clip view under constraints keeps its frame.
  if (contentView_->translatesAutoresizingMaskIntoConstraints()) contentView_->setFrame(area);
}

// The scroll view is y up: the header takes the top of the area.
void ScrollView::placeHeader(const Rect& area) {
  View* wanted = headerView();
  if (header_.get() != wanted) {
    // The old header is removed only while it is still a subview here, so one moved elsewhere is
    // left alone.
    if (header_ != nullptr && header_->superview() == this) header_->removeFromSuperview();
    header_ = wanted != nullptr ? wanted->shared_from_this() : nullptr;
    if (header_ != nullptr) addSubview(header_);
  }
  if (header_ == nullptr) return;
  const double height = header_->frame().height();
  header_->setFrame(Rect(area.minX(), area.maxY() - height, area.width(), height));
  // Aligned with the clip view's current horizontal scroll when first placed.
  header_->setBoundsOrigin(Point{contentView_->bounds().origin.x, 0});
}

}  // namespace pellora::platform
