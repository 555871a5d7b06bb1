#pragma once
// The toolkit's controls: each wraps a platform control, is made in code only, is its own target
// and hands the user's action to a stored closure with the control's new value.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Date.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorWell.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "toolkit/bricks/BrickType.h"

namespace pellora {

class PushButtonBrick : public platform::Button, public BrickType {
 public:
  explicit PushButtonBrick(const platform::Rect& frame = platform::Rect());
  // Regular size and font, the title when given, the action as the press closure.
  PushButtonBrick(const std::optional<std::string>& title, std::function<void()> action);

  std::function<void()> buttonPressFunction;
  bool internalCanBecomeKeyView = true;

  void buttonPressedCallBack();
  bool acceptsFirstResponder() const override { return internalCanBecomeKeyView && isEnabled(); }
  void small() override;
  void mini() override;
};

// A check box bound to a Bool.
class CheckBoxBrick : public platform::Button, public BrickType {
 public:
  explicit CheckBoxBrick(const platform::Rect& frame = platform::Rect());
  std::function<void(bool)> actualCheckboxFunc;
  // Target and action are wired by the binding.
  void actionMethod();
  void small() override;
  void mini() override;
};

// A check box bound to a state value (on, off or mixed); a click gives on or off only.
class ButtonStateValueCheckBoxBrick : public platform::Button {
 public:
  explicit ButtonStateValueCheckBoxBrick(const platform::Rect& frame = platform::Rect());
  std::function<void(bool)> actualCheckboxFunc;
  void actionMethod();
};

class RadioButtonBrick : public platform::Button {
 public:
  explicit RadioButtonBrick(const platform::Rect& frame = platform::Rect());
  std::function<void(bool)> actualRadioButtonFunc;
  void actionMethod();
};

class SwitchBrick : public platform::Switch, public BrickType {
 public:
  explicit SwitchBrick(const platform::Rect& frame = platform::Rect());
  std::function<void(bool)> checkBoxChangeFunc;
  void buttonPressedCallBack();
  void small() override;
  void mini() override;
};

// A slider whose closure may change the value the user gave (snapping, say); the returned value is
// written back. Whoever wires its action must set the closure first.
class SliderBrick : public platform::Slider, public BrickType {
 public:
  explicit SliderBrick(const platform::Rect& frame = platform::Rect());
  std::function<float(float)> sliderValueChangedFunc;
  bool returnZeroRectForTickMarks = true;
  void actionMethod();
  // The tick mark's rectangle: the zero rectangle while returnZeroRectForTickMarks is set.
  platform::Rect rectOfTickMark(int index) const;
  void small() override;
  void mini() override;
};

class ColorWellBrick : public platform::ColorWell, public BrickType {
 public:
  explicit ColorWellBrick(const platform::Rect& frame = platform::Rect());
  std::function<void(const platform::Color&)> valueChangedFunc;
  void colorChangedCallBack();
  // A colour well has no small size: asking for it is a programming error.
  void small() override;
  void mini() override;
};

class DatePickerBrick : public platform::DatePicker {
 public:
  explicit DatePickerBrick(const platform::Rect& frame = platform::Rect());
  std::function<void(platform::Date)> dateValueChangedFunc;
  void actionMethod();
};

}  // namespace pellora
