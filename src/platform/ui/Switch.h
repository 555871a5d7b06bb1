#pragma once
// An on/off switch. A user's click flips it and sends the action; setting the state sends nothing.
#include "platform/ui/Control.h"

namespace pellora::platform {

class Switch : public Control {
 public:
  using Control::Control;
  std::string_view className() const override { return "NSSwitch"; }

  ControlStateValue state() const { return state_; }
  void setState(ControlStateValue state) {
    if (state == state_) return;
    state_ = state;
    controlDidChange(false);
  }
  void performClick() {
    if (!isEnabled()) return;
    setState(state_ == ControlStateValue::on ? ControlStateValue::off : ControlStateValue::on);
    sendAction();
  }

 private:
  ControlStateValue state_ = ControlStateValue::off;
};

}  // namespace pellora::platform
