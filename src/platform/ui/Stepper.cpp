/*
 * Keeps the stepper's value clamped to its range and steps it on user clicks, wrapping at either
 * end when set to.
 */
#include "platform/ui/Stepper.h"

#include <algorithm>

namespace pellora::platform {

void Stepper::setDoubleValue(double value) {
  // max(min_, max_) keeps the bounds ordered for clamp.
  value = std::clamp(value, min_, std::max(min_, max_));
  if (value == value_) return;
  value_ = value;
  controlDidChange(false);
}

void Stepper::userStepped(bool up) {
  if (!isEnabled()) return;
  double next = value_ + (up ? increment_ : -increment_);
  if (wraps_ && next > max_) next = min_;
  if (wraps_ && next < min_) next = max_;
  setDoubleValue(next);
  sendAction();
}

}  // namespace pellora::platform
