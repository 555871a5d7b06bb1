#pragma once
// Up and down arrows that step a value between a minimum and a maximum (0 to 59 by 1 unless
// set), wrapping around when asked. A user's click steps and sends the action.
#include "platform/ui/Control.h"

namespace pellora::platform {

class Stepper : public Control {
 public:
  using Control::Control;
  std::string_view className() const override { return "NSStepper"; }

  double doubleValue() const { return value_; }
  void setDoubleValue(double value);
  int integerValue() const { return static_cast<int>(value_); }
  double minValue() const { return min_; }
  void setMinValue(double min) { min_ = min; setDoubleValue(value_); }
  double maxValue() const { return max_; }
  void setMaxValue(double max) { max_ = max; setDoubleValue(value_); }
  double increment() const { return increment_; }
  void setIncrement(double increment) { increment_ = increment; }
  bool valueWraps() const { return wraps_; }
  void setValueWraps(bool wraps) { wraps_ = wraps; }

  // The user clicked the up (true) or down arrow.
  void userStepped(bool up);

 private:
  double value_ = 0;
  double min_ = 0;
  double max_ = 59;
  double increment_ = 1;
  bool wraps_ = false;
};

}  // namespace pellora::platform
