#pragma once
// A slider over a range of doubles (0 to 1 unless set). The user's moves set the value and send the
// action; values set from code are kept in the range and send nothing.
#include "platform/ui/Control.h"

namespace pellora::platform {

class Slider : public Control {
 public:
  using Control::Control;
  std::string_view className() const override { return "NSSlider"; }

  double doubleValue() const { return value_; }
  void setDoubleValue(double value);
  float floatValue() const { return static_cast<float>(value_); }
  void setFloatValue(float value) { setDoubleValue(value); }
  double minValue() const { return min_; }
  double maxValue() const { return max_; }
  void setMinValue(double min);
  void setMaxValue(double max);
  bool isVertical() const { return vertical_; }
  void setVertical(bool vertical);
  // Tick marks under the track; none by default.
  int numberOfTickMarks() const { return tickMarks_; }
  void setNumberOfTickMarks(int count);

  void userMovedTo(double value);

 private:
  double clamped(double value) const;

  double value_ = 0;
  double min_ = 0;
  double max_ = 1;
  bool vertical_ = false;
  int tickMarks_ = 0;
};

}  // namespace pellora::platform
