/*
 * Stacks the two panes with a thin shadow-coloured divider and holds one piece of work until a
 * layout gives the view a real height.
 */
#include "app/QuindleSplitView.h"

namespace pellora {

QuindleSplitView::QuindleSplitView(const platform::Rect& frame) : platform::SplitView(frame) {
  setVertical(false);
  setDividerStyle(platform::SplitViewDividerStyle::thin);
  setDividerColor(platform::Color::controlShadowColor());
}

void QuindleSplitView::whenLaidOut(std::function<void()> work) {
  if (laidOut) {
    work();
    return;
  }
  afterLayout = std::move(work);
}

void QuindleSplitView::layout() {
  platform::SplitView::layout();
  // A layout at zero height counts as not laid out yet.
  if (frame().height() <= 0) return;
  laidOut = true;
  if (!afterLayout) return;
  const auto work = std::move(afterLayout);
  afterLayout = nullptr;
  work();
}

}  // namespace pellora
