#pragma once
// The peer of a scroll view: overlay scrollers over its content, shown while the scroll view wants
// them, following the clip view's scroll position and moving it when the user drags or clicks them.
#include <QScrollBar>

#include "platform/qt/PeerWidget.h"
#include "platform/ui/ScrollView.h"

namespace pellora::platform {

class ScrollPeer : public PeerWidget {
 public:
  static constexpr int scrollerThickness = 10;  // at the regular size
  // The thickness of a scroller of the size.
  static int thicknessOf(ControlSize size);

  ScrollPeer(ScrollView& view, QWidget* parent);

  QScrollBar* verticalScroller() const { return vertical_; }
  QScrollBar* horizontalScroller() const { return horizontal_; }

  void subviewsChanged(View& view) override;
  void propertiesChanged(View& view) override;

 protected:
  void viewGeometryChanged() override { followScrollers(); }
  // Shown after the tree was built, the clip view's widget comes on top: the scrollers go back above it.
  void subviewsRestacked() override { followScrollers(); }

 private:
  ScrollView* scrollView() const { return static_cast<ScrollView*>(view()); }
  void followScrollers();
  void scrollTo(Qt::Orientation orientation, int position);

  QScrollBar* vertical_;
  QScrollBar* horizontal_;
};

}  // namespace pellora::platform
