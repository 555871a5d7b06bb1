#pragma once
// Panes stacked one above the other (horizontal dividers) or side by side (vertical dividers),
// divided by thin or thick dividers the user drags. The split view sets its panes' frames itself:
// it keeps each pane's length along its axis, gives a change of its own size to the panes the
// delegate lets grow, and keeps each divider within the delegate's limits. A pane that may
// collapse does so when its divider is pushed more than halfway from the limit to the far edge,
// or double-clicked; it is then hidden with no length, and a divider moved within the limits
// opens it again.
#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/SplitViewDelegate.h"
#include "platform/ui/SplitViewDivider.h"
#include "platform/ui/View.h"

namespace pellora::platform {

enum class SplitViewDividerStyle { thick = 1, thin = 2, paneSplitter = 3 };

class SplitView : public View {
 public:
  explicit SplitView(const Rect& frame = Rect());
  std::string_view className() const override { return "NSSplitView"; }
  bool isFlipped() const override { return true; }

  // True: panes side by side with vertical dividers; false (the default): panes stacked.
  bool isVertical() const { return vertical_; }
  void setVertical(bool vertical);
  SplitViewDividerStyle dividerStyle() const { return dividerStyle_; }
  void setDividerStyle(SplitViewDividerStyle style);
  double dividerThickness() const;
  Color dividerColor() const { return dividerColor_; }
  void setDividerColor(Color color);

  SplitViewDelegate* delegate() const { return delegate_; }
  void setDelegate(SplitViewDelegate* delegate) { delegate_ = delegate; }

  // The panes, first (top or left) to last.
  const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return panes_; }
  void addArrangedSubview(std::shared_ptr<View> view);
  void removeArrangedSubview(View& view);

  // A divider's position: its top (or left) edge, from the split view's top (or left).
  double positionOfDivider(int index) const;
  // Moves the divider as a drag to that coordinate would: within the delegate's limits, collapsing
  // a pane that may collapse when pushed far enough past them.
  void setPositionOfDivider(double position, int index);
  bool isSubviewCollapsed(const View& view) const;
  // The nearest and farthest the divider may go, the delegate asked.
  double minPossiblePositionOfDivider(int index) const;
  double maxPossiblePositionOfDivider(int index) const;
  // Gives the panes the split view's length again, the delegate deciding which of them change.
  void adjustSubviews();

  // From the divider's grip: a double-click collapses (or reopens) the pane beside it.
  void dividerDoubleClicked(int index);

 protected:
  void layout() override;

 private:
  struct Pane {
    double length = 0;
    bool collapsed = false;
    double lengthBeforeCollapse = 0;
  };
  double axisLength() const;
  // The panes' space: the axis less the dividers.
  double availableLength() const;
  int indexOf(const View& view) const;
  bool canCollapse(int pane);
  void collapse(int pane, int neighbour);
  void spreadLength(double delta);
  void keepDividersWithinLimits();
  void placePanes();
  void syncDividers();

  std::vector<std::shared_ptr<View>> panes_;
  std::vector<Pane> state_;
  std::vector<std::shared_ptr<SplitViewDivider>> dividers_;
  SplitViewDelegate* delegate_ = nullptr;
  bool vertical_ = false;
  SplitViewDividerStyle dividerStyle_ = SplitViewDividerStyle::thick;
  Color dividerColor_ = Color::controlShadowColor();
  double laidOutLength_ = -1;  // the available length the panes last filled
};

}  // namespace pellora::platform
