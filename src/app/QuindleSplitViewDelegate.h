#pragma once
// Keeps the info pane (the split view's lower pane) between 200 and 400 points high while it is
// open, and lets only the info pane collapse, by a drag or a double-click on the divider.
#include "platform/ui/SplitViewDelegate.h"
#include "platform/ui/View.h"

namespace pellora {

class QuindleSplitViewDelegate : public platform::SplitViewDelegate {
 public:
  double maximumHeightOfInfoPane = 400;
  double minimumHeightOfInfoPane = 200;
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
