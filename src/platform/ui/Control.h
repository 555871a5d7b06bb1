#pragma once
// The base of the controls: the size they are drawn at. The controls themselves (buttons, text
// fields, pop-ups) keep here only what the toolkit reads of them; the backend shows real widgets.
#include "platform/ui/ControlSize.h"
#include "platform/ui/View.h"

namespace pellora::platform {

class Control : public View {
 public:
  using View::View;
  std::string_view className() const override { return "NSControl"; }

  ControlSize controlSize() const { return controlSize_; }
  void setControlSize(ControlSize size) {
    controlSize_ = size;
    invalidateIntrinsicContentSize();
    setNeedsDisplay(true);
  }

 private:
  ControlSize controlSize_ = ControlSize::regular;
};

}  // namespace pellora::platform
