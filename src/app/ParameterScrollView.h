#pragma once
// The scroll view of the main window's parameter column: it draws nothing of its own, so the
// column shows the window's background behind its fragments, and it tells the column when its
// scroller comes or goes, so that the column makes room for it beside the fragments.
#include <functional>

#include "platform/ui/ScrollView.h"

namespace pellora {

class ParameterScrollView : public platform::ScrollView {
 public:
  using platform::ScrollView::ScrollView;
  std::string_view className() const override { return "ParameterScrollView"; }

  void draw(const platform::Rect&) override {}

  // Called with the width the shown vertical scroller covers, 0 once it hides.
  std::function<void(double)> scrollerWidthChanged;

 protected:
  void verticalScrollerWidthChanged() override {
    if (scrollerWidthChanged) scrollerWidthChanged(verticalScrollerWidth());
  }
};

}  // namespace pellora
