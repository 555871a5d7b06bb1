/*
 * Places two overlay scroll bars on a scroll view's peer and keeps them in step with the clip
 * view. followScrollers() reads the document's frame and the clip's bounds and sets each bar's
 * range, page step and value in whole points, in the clip's flipped or unflipped coordinates. A
 * bar's actionTriggered goes to scrollTo(), which turns its position back into a clip origin by
 * the inverse sums.
 */
#include "platform/qt/ScrollPeer.h"

#include <algorithm>
#include <cmath>

namespace pellora::platform {

namespace {
// lround rounds halves away from zero: 2.5 gives 3.
int points(double value) { return static_cast<int>(std::lround(value)); }
}  // namespace

ScrollPeer::ScrollPeer(ScrollView& view, QWidget* parent)
    : PeerWidget(view, parent), vertical_(new QScrollBar(Qt::Vertical, this)), horizontal_(new QScrollBar(Qt::Horizontal, this)) {
  // Only the user's actions move the document; our own updates of the scrollers do not come back.
  for (QScrollBar* scroller : {vertical_, horizontal_}) {
    // Hidden until followScrollers shows the ones the scroll view asks for.
    scroller->hide();
    connect(scroller, &QAbstractSlider::actionTriggered, this,
            [this, scroller](int) { scrollTo(scroller->orientation(), scroller->sliderPosition()); });
  }
}

void ScrollPeer::subviewsChanged(View& view) {
  PeerWidget::subviewsChanged(view);
  followScrollers();
}

void ScrollPeer::propertiesChanged(View& view) {
  PeerWidget::propertiesChanged(view);
  followScrollers();
}

int ScrollPeer::thicknessOf(ControlSize size) { return static_cast<int>(ScrollView::scrollerThickness(size)); }

// Ranges in points from the document's top (left) edge to the visible part's.
void ScrollPeer::followScrollers() {
  if (view() == nullptr) return;
  ClipView* clip = scrollView()->contentView();
  const View* document = clip->documentView();
  const bool showVertical = scrollView()->showsVerticalScroller();
  const bool showHorizontal = scrollView()->showsHorizontalScroller();
  vertical_->setVisible(showVertical);
  horizontal_->setVisible(showHorizontal);
  // Visibility is set even without a document; the ranges then keep their last values.
  if (document == nullptr) return;
  const Rect page = document->frame();
  const Rect visible = clip->bounds();
  const int t = thicknessOf(scrollView()->scrollerControlSize());
  if (showVertical) {
    // With both bars shown, each is shortened by t so they do not overlap in the bottom right
    // corner.
    vertical_->setGeometry(width() - t, 0, t, height() - (showHorizontal ? t : 0));
    // Document 1000 high, visible 300: range 0 to 700, page step 300; a document shorter than the
    // visible part gives range 0 to 0.
    vertical_->setRange(0, std::max(0, points(page.height() - visible.height())));
    vertical_->setPageStep(points(visible.height()));
    // Flipped, y grows downward from the document's top; unflipped, the top is maxY. Page 0 to
    // 1000 with visible 600 to 900 unflipped gives 1000 − 900 = 100.
    vertical_->setValue(points(clip->isFlipped() ? visible.minY() - page.minY() : page.maxY() - visible.maxY()));
    vertical_->raise();
  }
  if (showHorizontal) {
    horizontal_->setGeometry(0, height() - t, width() - (showVertical ? t : 0), t);
    horizontal_->setRange(0, std::max(0, points(page.width() - visible.width())));
    horizontal_->setPageStep(points(visible.width()));
    horizontal_->setValue(points(visible.minX() - page.minX()));
    horizontal_->raise();
  }
}

void ScrollPeer::scrollTo(Qt::Orientation orientation, int position) {
  if (view() == nullptr) return;
  ClipView* clip = scrollView()->contentView();
  const View* document = clip->documentView();
  if (document == nullptr) return;
  const Rect page = document->frame();
  // The coordinate of the other orientation stays where it is.
  Point origin = clip->bounds().origin;
  if (orientation == Qt::Horizontal) {
    origin.x = page.minX() + position;
  } else {
    // The inverse of the value sum: unflipped, position 100 with page maxY 1000 and a visible
    // height of 300 gives origin y 600.
    origin.y = clip->isFlipped() ? page.minY() + position : page.maxY() - clip->bounds().height() - position;
  }
  clip->scrollToPoint(origin);
}

}  // namespace pellora::platform
