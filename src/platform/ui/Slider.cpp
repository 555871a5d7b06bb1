/*
 * Keeps the value inside [min, max] whenever the value or either bound changes, and sends the
 * action only from userMovedTo while enabled.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

namespace pellora::platform {

// When max is below min, the upper bound is lifted to min so std::clamp never sees low above high.
// For example, min 5 and max 2 pin every value to 5.
double Slider::clamped(double value) const { return std::clamp(value, min_, std::max(min_, max_)); }

void Slider::setDoubleValue(double value) {
  value = clamped(value);
  if (value == value_) return;
  value_ = value;
  controlDidChange(false);
}

void Slider::setMinValue(double min) {
  min_ = min;
  value_ = clamped(value_);
  controlDidChange(false);
}

void Slider::setMaxValue(double max) {
  max_ = max;
  value_ = clamped(value_);
  controlDidChange(false);
}

void Slider::setVertical(bool vertical) {
  vertical_ = vertical;
  controlDidChange();
}

void Slider::setNumberOfTickMarks(int count) {
  tickMarks_ = std::max(0, count);
  controlDidChange();
}

void Slider::userMovedTo(double value) {
  if (!isEnabled()) return;
  // The action is sent even when clamping left the value unchanged.
  setDoubleValue(value);
  sendAction();
}

}  // namespace pellora::platform
