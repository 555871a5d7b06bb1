#include "platform/ui/SplitView.h"

#include <algorithm>
#include <numeric>

namespace pellora::platform {

SplitView::SplitView(const Rect& frame) : View(frame) {}

void SplitView::setVertical(bool vertical) {
  if (vertical_ == vertical) return;
  vertical_ = vertical;
  for (std::size_t index = 0; index < panes_.size(); ++index) {
    if (!state_[index].collapsed) state_[index].length = vertical ? panes_[index]->frame().width() : panes_[index]->frame().height();
  }
  // An available length is never negative, so -1 never matches it and the next layout respreads.
  laidOutLength_ = -1;
  setNeedsLayout(true);
}

void SplitView::setDividerStyle(SplitViewDividerStyle style) {
  dividerStyle_ = style;
  laidOutLength_ = -1;
  setNeedsLayout(true);
}

double SplitView::dividerThickness() const { return dividerStyle_ == SplitViewDividerStyle::thin ? 1 : 9; }

void SplitView::setDividerColor(Color color) {
  dividerColor_ = color;
  // 842: Only open panes take their length from the current frame along the new axis. Collapsed
  // panes keep length 0 and their length before collapse.
  for (const auto& divider : dividers_) divider->setNeedsDisplay(true);
}

void SplitView::addArrangedSubview(std::shared_ptr<View> view) {
  // Null views and views already arranged are ignored.
  if (view == nullptr || indexOf(*view) >= 0) return;
  view->setTranslatesAutoresizingMaskIntoConstraints(true);
  const double length = vertical_ ? view->frame().width() : view->frame().height();
  insertSubview(view, panes_.size());
  panes_.push_back(std::move(view));
  state_.push_back(Pane{length, false, 0});
  syncDividers();
  laidOutLength_ = -1;
  setNeedsLayout(true);
}

void SplitView::removeArrangedSubview(View& view) {
  const int index = indexOf(view);
  if (index < 0) return;
  // Holds the view alive after it leaves panes_, until it is taken out of the superview.
  const auto keep = panes_[index];
  panes_.erase(panes_.begin() + index);
  state_.erase(state_.begin() + index);
  keep->removeFromSuperview();
  // Unhidden, so a pane removed while collapsed shows again wherever it goes next.
  keep->setHidden(false);
  syncDividers();
  laidOutLength_ = -1;
  setNeedsLayout(true);
}

double SplitView::positionOfDivider(int index) const {
  if (index < 0 || index + 1 >= static_cast<int>(panes_.size())) return 0;
  // Gives the leading edge of the divider: every pane up to index plus the dividers before it. For
  // example, lengths 100, 200, 50 with 9-point dividers put divider 1 at 9 + 100 + 200 = 309.
  double position = index * dividerThickness();
  for (int pane = 0; pane <= index; ++pane) position += state_[pane].length;
  return position;
}

double SplitView::minPossiblePositionOfDivider(int index) const {
  // With no delegate, the divider may go as far as the left pane's leading edge. This and the max
  // bound below read state_ without a bounds check, so index needs a pane on each side.
  const double low = positionOfDivider(index) - state_[index].length;
  return delegate_ != nullptr ? delegate_->constrainMinCoordinate(const_cast<SplitView&>(*this), low, index) : low;
}

double SplitView::maxPossiblePositionOfDivider(int index) const {
  const double high = positionOfDivider(index) + state_[index + 1].length;
  return delegate_ != nullptr ? delegate_->constrainMaxCoordinate(const_cast<SplitView&>(*this), high, index) : high;
}

void SplitView::setPositionOfDivider(double position, int index) {
  if (index < 0 || index + 1 >= static_cast<int>(panes_.size())) return;
  const double low = positionOfDivider(index) - state_[index].length;
  const double span = state_[index].length + state_[index + 1].length;
  const double high = low + span;
  // Delegate limits are forced into [low, high], with most never below least, so no pane can get a
  // negative length.
  const double least = std::clamp(minPossiblePositionOfDivider(index), low, high);
  const double most = std::clamp(maxPossiblePositionOfDivider(index), least, high);
  if (position < least) {
    // Collapses the left pane only when the delegate allows it and the drag goes more than halfway
    // from least toward low. For example, with low 0 and least 80, a position under 40 collapses
    // the pane, and a position of 40 to 80 snaps to 80.
    if (canCollapse(index) && position < low + (least - low) / 2) return collapse(index, index + 1);
    position = least;
  } else if (position > most) {
    if (canCollapse(index + 1) && position > most + (high - most) / 2) return collapse(index + 1, index);
    position = most;
  }
  state_[index].length = position - low;
  // The pair's combined length stays span, so panes outside the pair do not move.
  state_[index + 1].length = span - state_[index].length;
  state_[index].collapsed = state_[index + 1].collapsed = false;
  placePanes();
}

bool SplitView::isSubviewCollapsed(const View& view) const {
  const int index = indexOf(view);
  return index >= 0 && state_[index].collapsed;
}

void SplitView::dividerDoubleClicked(int index) {
  if (delegate_ == nullptr || index < 0 || index + 1 >= static_cast<int>(panes_.size())) return;
  // The right-hand pane is tried first. The first pane the delegate lets collapse decides: an open
  // one collapses into its neighbour, and a collapsed one reopens.
  for (const int pane : {index + 1, index}) {
    if (!canCollapse(pane) || !delegate_->shouldCollapseSubviewForDoubleClickOnDivider(*this, *panes_[pane], index)) continue;
    if (!state_[pane].collapsed) return collapse(pane, pane == index ? index + 1 : index);
    // Reopened at the length it had, within the limits.
    const double reopened = state_[pane].lengthBeforeCollapse;
    if (pane == index + 1) {
      // For example, with the left pane at 300 and the right pane collapsed from 120, the divider
      // is asked to move to 180, capped by the max limit. setPositionOfDivider then clamps it
      // again.
      setPositionOfDivider(std::min(positionOfDivider(index) - reopened, maxPossiblePositionOfDivider(index)), index);
    } else {
      setPositionOfDivider(std::max(positionOfDivider(index) + reopened, minPossiblePositionOfDivider(index)), index);
    }
    return;
  }
}

void SplitView::adjustSubviews() {
  // Forcing a mismatch makes layout respread lengths and reapply divider limits.
  laidOutLength_ = -1;
  layout();
}

void SplitView::layout() {
  syncDividers();
  const double available = availableLength();
  const double used = std::accumulate(state_.begin(), state_.end(), 0.0, [](double sum, const Pane& pane) { return sum + pane.length; });
  // Respreads when the view's length changed since the last spread, or when the pane lengths no
  // longer add up to it, as after a pane was added or removed.
  if (available != laidOutLength_ || used != available) {
    spreadLength(available - used);
    keepDividersWithinLimits();
    laidOutLength_ = available;
  }
  placePanes();
}

double SplitView::axisLength() const { return vertical_ ? frame().width() : frame().height(); }

double SplitView::availableLength() const {
  // n panes have n - 1 dividers. The result is floored at 0 when the dividers alone exceed the
  // axis.
  const double dividers = panes_.empty() ? 0 : (panes_.size() - 1) * dividerThickness();
  return std::max(0.0, axisLength() - dividers);
}

int SplitView::indexOf(const View& view) const {
  for (std::size_t index = 0; index < panes_.size(); ++index) {
    if (panes_[index].get() == &view) return static_cast<int>(index);
  }
  return -1;
}

bool SplitView::canCollapse(int pane) { return delegate_ != nullptr && delegate_->canCollapseSubview(*this, *panes_[pane]); }

void SplitView::collapse(int pane, int neighbour) {
  Pane& closing = state_[pane];
  // Recorded only on the first collapse, so collapsing again keeps the length to reopen at.
  if (!closing.collapsed) closing.lengthBeforeCollapse = closing.length;
  // The neighbour takes the closing pane's length, so the total is unchanged.
  state_[neighbour].length += closing.length;
  state_[neighbour].collapsed = false;
  closing.length = 0;
  closing.collapsed = true;
  placePanes();
}

// The change goes to the open panes the delegate lets grow, in proportion to their lengths (evenly
// while they have none); with none of those, to every open pane.
void SplitView::spreadLength(double delta) {
  std::vector<std::size_t> taking;
  // The first pass takes the open panes the delegate allows to resize, or all open panes when
  // there is no delegate. Only when that finds none does the second pass take every open pane.
  for (const bool askDelegate : {true, false}) {
    for (std::size_t index = 0; index < panes_.size(); ++index) {
      if (state_[index].collapsed) continue;
      if (!askDelegate || delegate_ == nullptr || delegate_->shouldAdjustSizeOfSubview(*this, *panes_[index])) taking.push_back(index);
    }
    if (!taking.empty()) break;
  }
  if (taking.empty()) {
    if (state_.empty()) return;
    // Every pane is collapsed: the last one opens to take the space.
    taking.push_back(state_.size() - 1);
    state_.back().collapsed = false;
  }
  double total = 0;
  for (const std::size_t index : taking) total += state_[index].length;
  double left = delta;
  for (std::size_t step = 0; step < taking.size(); ++step) {
    Pane& pane = state_[taking[step]];
    const bool last = step + 1 == taking.size();
    // The last pane takes whatever is left, so the whole delta is used. For example, delta 30 over
    // lengths 100 and 200 gives 10 and then 20.
    const double share = last ? left : (total > 0 ? delta * pane.length / total : delta / taking.size());
    // A pane cannot shrink below zero. Left keeps the part not applied: lengths 100 and 50 with
    // delta -180 both reach 0 and leave -30 for the loop below.
    const double grown = std::max(0.0, pane.length + share);
    left -= grown - pane.length;
    pane.length = grown;
  }
  // Shrunk below nothing: the rest comes from any open pane that still has length.
  for (std::size_t index = 0; left < 0 && index < state_.size(); ++index) {
    const double taken = std::min(state_[index].length, -left);
    state_[index].length -= taken;
    left += taken;
  }
}

void SplitView::keepDividersWithinLimits() {
  for (int index = 0; index + 1 < static_cast<int>(panes_.size()); ++index) {
    // Pairs with a collapsed side are skipped, so limits never reopen a collapsed pane.
    if (state_[index].collapsed || state_[index + 1].collapsed) continue;
    const double position = positionOfDivider(index);
    const double least = minPossiblePositionOfDivider(index);
    // Pulls the divider into [min, max]. When the limits cross, min wins.
    const double kept = std::max(least, std::min(position, maxPossiblePositionOfDivider(index)));
    const double low = position - state_[index].length;
    const double span = state_[index].length + state_[index + 1].length;
    // Keeps both panes non-negative and the pair's sum fixed.
    state_[index].length = std::clamp(kept - low, 0.0, span);
    state_[index + 1].length = span - state_[index].length;
  }
}

void SplitView::placePanes() {
  syncDividers();
  const Size size = frame().size;
  const double thickness = dividerThickness();
  // A thin divider is hard to catch: its grip reaches a little into the panes.
  const double margin = thickness < 3 ? 2 : 0;
  double offset = 0;
  for (std::size_t index = 0; index < panes_.size(); ++index) {
    const Pane& pane = state_[index];
    View& view = *panes_[index];
    // A collapsed pane is hidden but still gets a zero-length frame.
    view.setHidden(pane.collapsed);
    view.setFrame(vertical_ ? Rect(offset, 0, pane.length, size.height) : Rect(0, offset, size.width, pane.length));
    offset += pane.length;
    // There is no divider after the last pane.
    if (index + 1 == panes_.size()) break;
    SplitViewDivider& divider = *dividers_[index];
    divider.setCursor(vertical_ ? Cursor::resizeLeftRight : Cursor::resizeUpDown);
    const double grip = thickness + 2 * margin;
    divider.setFrame(vertical_ ? Rect(offset - margin, 0, grip, size.height) : Rect(0, offset - margin, size.width, grip));
    divider.setNeedsDisplay(true);
    offset += thickness;
  }
}

void SplitView::syncDividers() {
  // Each divider is given its index when made. Adding and trimming only at the end keeps every
  // index matching the divider's position.
  const std::size_t wanted = panes_.empty() ? 0 : panes_.size() - 1;
  while (dividers_.size() > wanted) {
    dividers_.back()->removeFromSuperview();
    dividers_.pop_back();
  }
  while (dividers_.size() < wanted) {
    dividers_.push_back(std::make_shared<SplitViewDivider>(*this, static_cast<int>(dividers_.size())));
    addSubview(dividers_.back());
  }
}

}  // namespace pellora::platform
