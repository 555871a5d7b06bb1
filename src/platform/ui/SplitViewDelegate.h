#pragma once
// What a split view asks its owner: which panes may collapse, where a divider may go and which
// panes take up a change of the split view's size. Coordinates run along the split view's axis,
// from its top (stacked panes) or its left (side by side).
namespace pellora::platform {

class SplitView;
class View;

class SplitViewDelegate {
 public:
  virtual ~SplitViewDelegate() = default;
  virtual bool canCollapseSubview(SplitView&, View&) { return false; }
  // Asked for a pane that can collapse when its divider is double-clicked.
  virtual bool shouldCollapseSubviewForDoubleClickOnDivider(SplitView&, View&, int /*dividerIndex*/) { return true; }
  // The nearest and farthest the divider may go; `proposed` is the split view's own limit.
  virtual double constrainMinCoordinate(SplitView&, double proposed, int /*dividerIndex*/) { return proposed; }
  virtual double constrainMaxCoordinate(SplitView&, double proposed, int /*dividerIndex*/) { return proposed; }
  // Whether the pane grows and shrinks with the split view; panes that answer false keep their size.
  virtual bool shouldAdjustSizeOfSubview(SplitView&, View&) { return true; }
};

}  // namespace pellora::platform
