#pragma once
// The scroll view of the main window's parameter column: it draws nothing of its own, so the
// column shows the window's background behind its fragments.
#include "platform/ui/ScrollView.h"

namespace pellora {

class ParameterScrollView : public platform::ScrollView {
 public:
  using platform::ScrollView::ScrollView;
  std::string_view className() const override { return "ParameterScrollView"; }

  void draw(const platform::Rect&) override {}
};

}  // namespace pellora
