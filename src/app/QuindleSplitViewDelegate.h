#pragma once
// Keeps the info pane (the split view's lower pane) between 200 and 400 points high while it is
// open, and lets only the info pane collapse, by a drag or a double-click on the divider. Where the
// split view is short (below the map in the Combined tab), the table above keeps its header and
// four rows: the pane grows past its least only as far as that leaves room, and where the split
// view is too low for both leasts, the pane takes what the table leaves.
#include "views/tables/BasePreviewTableCellView.h"
#include "platform/ui/SplitViewDelegate.h"
#include "platform/ui/TableHeaderView.h"
#include "platform/ui/View.h"

namespace pellora {

class QuindleSplitViewDelegate : public platform::SplitViewDelegate {
 public:
  double maximumHeightOfInfoPane = 400;
  double minimumHeightOfInfoPane = 200;
  // The item table's header and four of its two-line rows.
  static constexpr double minimumHeightOfTable =
      platform::TableHeaderView::standardHeight + 4 * BasePreviewTableCellView::cellHeight;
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
