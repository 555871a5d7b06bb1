#pragma once
// Keeps the info pane (the split view's lower pane) between 200 and 400 points high while it is
// open, and lets only the info pane collapse, by a drag or a double-click on the divider. Where the
// split view is short (below the map in the Combined tab), the pane grows past its least only as
// far as the table above keeps its header and four rows.
#include "platform/ui/SplitViewDelegate.h"
#include "platform/ui/View.h"

namespace pellora {

class QuindleSplitViewDelegate : public platform::SplitViewDelegate {
 public:
  double maximumHeightOfInfoPane = 400;
  double minimumHeightOfInfoPane = 200;
  // The item table's header and four of its two-line rows.
  static constexpr double minimumHeightOfTable = 24 + 4 * 43;
  platform::View* mainView = nullptr;
  platform::View* infoPane = nullptr;
  platform::SplitView* splitView = nullptr;

  bool canCollapseSubview(platform::SplitView& split, platform::View& view) override;
  bool shouldCollapseSubviewForDoubleClickOnDivider(platform::SplitView& split, platform::View& view,
                                                    int dividerIndex) override;
  double constrainMinCoordinate(platform::SplitView& split, double proposed, int dividerIndex) override;
  double constrainMaxCoordinate(platform::SplitView& split, double proposed, int dividerIndex) override;
  bool shouldAdjustSizeOfSubview(platform::SplitView& split, platform::View& view) override;
};

}  // namespace pellora
