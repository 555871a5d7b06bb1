#pragma once
// A swatch of a colour that opens the shared colour panel when clicked. Each colour the user picks
// in the panel becomes the well's and sends the action; setting the colour sends nothing.
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

namespace pellora::platform {

class ColorWell : public Control {
 public:
  using Control::Control;
  std::string_view className() const override { return "NSColorWell"; }

  Color color() const { return color_; }
  void setColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    controlDidChange(false);
  }
  void userChoseColor(const Color& color) {
    if (!isEnabled()) return;
    setColor(color);
    sendAction();
  }

 private:
  Color color_ = Color::white();
};

}  // namespace pellora::platform
