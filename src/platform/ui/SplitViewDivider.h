#pragma once
// The grip over one divider of a split view: a little wider than the divider so a thin one can
// be caught, shown with a resize cursor, and drawing the divider's line in its middle. Presses,
// drags and double-clicks go to the split view.
#include "platform/ui/View.h"

namespace pellora::platform {

class SplitView;

class SplitViewDivider : public View {
 public:
  SplitViewDivider(SplitView& splitView, int index);
  std::string_view className() const override { return "NSSplitDivider"; }
  bool isFlipped() const override { return true; }
  int index() const { return index_; }
  // The divider's own band inside the grip.
  Rect lineRect() const;

  void draw(const Rect& dirtyRect) override;
  void mouseDown(const Event& event) override;
  void mouseDragged(const Event& event) override;
  void mouseUp(const Event& event) override;

 private:
  // The pointer's coordinate along the split view's axis.
  double coordinate(const Event& event) const;

  SplitView& splitView_;
  int index_;
  double grabOffset_ = 0;  // from the divider's position to the pointer, while dragging
};

}  // namespace pellora::platform
