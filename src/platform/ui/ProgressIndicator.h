#pragma once
// A progress bar (0 to 100 unless set) or, while indeterminate, a busy bar; or, in the spinning
// style, a wheel that turns between startAnimation and stopAnimation (hidden while stopped unless
// displayedWhenStopped). It sends no actions and takes no keys.
#include "platform/ui/Control.h"

namespace pellora::platform {

// Numbered as the toolkit's callers give them.
enum class ProgressIndicatorStyle { bar = 0, spinning = 1 };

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

  ProgressIndicatorStyle style() const { return style_; }
  void setStyle(ProgressIndicatorStyle style) { style_ = style; controlDidChange(); }
  // A spinning indicator turns only while animating; starting twice or stopping twice is harmless.
  bool isAnimating() const { return animating_; }
  void startAnimation() { animating_ = true; controlDidChange(false); }
  void stopAnimation() { animating_ = false; controlDidChange(false); }
  bool isDisplayedWhenStopped() const { return displayedWhenStopped_; }
  void setDisplayedWhenStopped(bool displayed) { displayedWhenStopped_ = displayed; controlDidChange(false); }

 private:
  double value_ = 0;
  double min_ = 0;
  double max_ = 100;
  bool indeterminate_ = false;
  ProgressIndicatorStyle style_ = ProgressIndicatorStyle::bar;
  bool animating_ = false;
  bool displayedWhenStopped_ = true;
};

}  // namespace pellora::platform
