#pragma once
// A progress bar (0 to 100 unless set) or, while indeterminate, a busy bar. It sends no actions and
// takes no keys.
#include "platform/ui/Control.h"

namespace pellora::platform {

class ProgressIndicator : public Control {
 public:
  explicit ProgressIndicator(const Rect& frame = Rect()) : Control(frame) { setCanBecomeKeyView(false); }
  std::string_view className() const override { return "NSProgressIndicator"; }

  double doubleValue() const { return value_; }
  void setDoubleValue(double value) { value_ = value; controlDidChange(false); }
  double minValue() const { return min_; }
  void setMinValue(double min) { min_ = min; controlDidChange(false); }
  double maxValue() const { return max_; }
  void setMaxValue(double max) { max_ = max; controlDidChange(false); }
  bool isIndeterminate() const { return indeterminate_; }
  void setIndeterminate(bool indeterminate) { indeterminate_ = indeterminate; controlDidChange(false); }

 private:
  double value_ = 0;
  double min_ = 0;
  double max_ = 100;
  bool indeterminate_ = false;
};

}  // namespace pellora::platform
