#include "app/QuindleSplitViewDelegate.h"

#include <algorithm>

#include "platform/ui/SplitView.h"

namespace pellora {

bool QuindleSplitViewDelegate::canCollapseSubview(platform::SplitView&, platform::View& view) {
  return &view == infoPane;
}

bool QuindleSplitViewDelegate::shouldCollapseSubviewForDoubleClickOnDivider(platform::SplitView&, platform::View& view,
                                                                           int) {
  return &view == infoPane;
}

// The divider's position is its top edge: the info pane starts below the divider's thickness.
// The table's least gives way to the info pane's least, never to its most.
double QuindleSplitViewDelegate::constrainMinCoordinate(platform::SplitView& split, double, int) {
  const double panes = split.frame().height() - split.dividerThickness();
  return std::min(std::max(panes - maximumHeightOfInfoPane, minimumHeightOfTable), panes - minimumHeightOfInfoPane);
}

double QuindleSplitViewDelegate::constrainMaxCoordinate(platform::SplitView& split, double, int) {
  return split.frame().height() - split.dividerThickness() - minimumHeightOfInfoPane;
}

bool QuindleSplitViewDelegate::shouldAdjustSizeOfSubview(platform::SplitView&, platform::View&) { return true; }

}  // namespace pellora
