#pragma once
// A clip view whose document starts at the top.
#include "platform/ui/ClipView.h"

namespace pellora {

class FlippedClipView : public platform::ClipView {
 public:
  using ClipView::ClipView;
  std::string_view className() const override { return "FlippedClipView"; }
  bool isFlipped() const override { return true; }
};

}  // namespace pellora
