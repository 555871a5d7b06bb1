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
// The table's least holds where the split view is too low for both leasts: the pane gives way.
double QuindleSplitViewDelegate::constrainMinCoordinate(platform::SplitView& split, double, int) {
  const double panes = split.frame().height() - split.dividerThickness();
  return std::max(panes - maximumHeightOfInfoPane, minimumHeightOfTable);
}

double QuindleSplitViewDelegate::constrainMaxCoordinate(platform::SplitView& split, double, int) {
  return split.frame().height() - split.dividerThickness() - minimumHeightOfInfoPane;
}

bool QuindleSplitViewDelegate::shouldAdjustSizeOfSubview(platform::SplitView&, platform::View&) { return true; }

}  // namespace pellora
