#pragma once
// Holds a preview's hover buttons above its pictures. Only the buttons take clicks, and only while
// the overlay is visible: clicks on its empty area, or while it is faded out, reach the pictures.
#include "platform/ui/View.h"

namespace pellora::views {

class ControlsOverlayView : public platform::View {
 public:
  using View::View;
  platform::View* hitTest(platform::Point point) override {
    if (isHidden() || alphaValue() <= 0.01) return nullptr;
    platform::View* hit = View::hitTest(point);
    return hit == this ? nullptr : hit;
  }
};

}  // namespace pellora::views
