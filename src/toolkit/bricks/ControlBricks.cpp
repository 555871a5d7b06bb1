/*
 * Implements the toolkit's control wrappers. Most constructors turn off autoresizing-mask
 * constraints so layout constraints alone place the control; the slider's constructor does not. A
 * user action reaches the brick's callback, which reads the control's current state, colour, date
 * or value and passes it to the stored closure. The call is skipped when no closure is set, except
 * in the slider, whose default closure stops the program. small and mini change the control size
 * and, for the push button, check box and switch, the font with it; the slider changes only its
 * size, and the colour well refuses both.
 */
#include "toolkit/bricks/ControlBricks.h"

#include "platform/core/Log.h"
#include "platform/ui/Font.h"

namespace pellora {

using platform::ControlSize;
using platform::ControlStateValue;
using platform::Font;

namespace {

// Sets the size and the matching system font together, so the text size follows the control size.
void sizeWithFont(platform::Control& control, ControlSize size) {
  control.setControlSize(size);
  control.setFont(Font::systemFont(size));
}

}  // namespace

PushButtonBrick::PushButtonBrick(const platform::Rect& frame) : platform::Button(frame) {
  // The push button wires its own action here, unlike the check boxes and radio button, whose
  // bindings do it.
  setAction([this](platform::Control&) { buttonPressedCallBack(); });
  setButtonType(platform::ButtonType::momentaryPushIn);
  setBezelStyle(platform::BezelStyle::push);
  setTranslatesAutoresizingMaskIntoConstraints(false);
}

// Delegates to the frame constructor, so the action, button type and bezel are in place before the
// closure and title are set.
PushButtonBrick::PushButtonBrick(const std::optional<std::string>& title, std::function<void()> action)
    : PushButtonBrick(platform::Rect()) {
  buttonPressFunction = std::move(action);
  if (title) setTitle(*title);
  sizeWithFont(*this, ControlSize::regular);
}

void PushButtonBrick::buttonPressedCallBack() {
  if (buttonPressFunction) buttonPressFunction();
}

void PushButtonBrick::small() { sizeWithFont(*this, ControlSize::small); }
void PushButtonBrick::mini() { sizeWithFont(*this, ControlSize::mini); }

CheckBoxBrick::CheckBoxBrick(const platform::Rect& frame) : platform::Button(frame) {
  setButtonType(platform::ButtonType::switchButton);
  setTranslatesAutoresizingMaskIntoConstraints(false);
}

void CheckBoxBrick::actionMethod() {
  // The closure gets true only for on; a mixed state reads as false.
  if (actualCheckboxFunc) actualCheckboxFunc(state() == ControlStateValue::on);
}

void CheckBoxBrick::small() { sizeWithFont(*this, ControlSize::small); }
void CheckBoxBrick::mini() { sizeWithFont(*this, ControlSize::mini); }

ButtonStateValueCheckBoxBrick::ButtonStateValueCheckBoxBrick(const platform::Rect& frame) : platform::Button(frame) {
  setButtonType(platform::ButtonType::switchButton);
  setTranslatesAutoresizingMaskIntoConstraints(false);
  setFont(Font::systemFont(ControlSize::regular));
  // Unlike the other check box, this one has no small or mini, so it is set to regular size and
  // font here.
  setControlSize(ControlSize::regular);
}

void ButtonStateValueCheckBoxBrick::actionMethod() {
  if (actualCheckboxFunc) actualCheckboxFunc(state() == ControlStateValue::on);
}

// Like the check boxes, the radio button gets its action from a binding, not from its constructor.
RadioButtonBrick::RadioButtonBrick(const platform::Rect& frame) : platform::Button(frame) {
  setButtonType(platform::ButtonType::radio);
  setTranslatesAutoresizingMaskIntoConstraints(false);
}

void RadioButtonBrick::actionMethod() {
  if (actualRadioButtonFunc) actualRadioButtonFunc(state() == ControlStateValue::on);
}

SwitchBrick::SwitchBrick(const platform::Rect& frame) : platform::Switch(frame) {
  setAction([this](platform::Control&) { buttonPressedCallBack(); });
  setTranslatesAutoresizingMaskIntoConstraints(false);
}

void SwitchBrick::buttonPressedCallBack() {
  if (checkBoxChangeFunc) checkBoxChangeFunc(state() == ControlStateValue::on);
}

void SwitchBrick::small() { sizeWithFont(*this, ControlSize::small); }
void SwitchBrick::mini() { sizeWithFont(*this, ControlSize::mini); }

SliderBrick::SliderBrick(const platform::Rect& frame)
    : platform::Slider(frame),
      sliderValueChangedFunc([](float) -> float { platform::fatal("SliderBrick: value closure not set"); }) {}

void SliderBrick::actionMethod() {
  const float given = floatValue();
  const float result = sliderValueChangedFunc(given);
  // Writes back only when the closure changed the value. A closure rounding 0.37 to 0.4 moves the
  // knob; one returning 0.37 leaves it alone.
  if (result != given) setFloatValue(result);
}

platform::Rect SliderBrick::rectOfTickMark(int index) const {
  // A count of zero or less also gives the zero rectangle.
  if (returnZeroRectForTickMarks || numberOfTickMarks() <= 0) return platform::Rect();
  // Evenly spaced along the track, at its bottom.
  const platform::Rect b = bounds();
  // Marks sit at equal fractions of the full width, the first at the left edge and the last at the
  // right. With 5 marks on a 200-wide track, step is 50, so mark 2 is centred at x 100 and drawn
  // from 99 as a 2 by 4 rectangle. A single mark gets step 0 and sits at the left edge.
  const double step = numberOfTickMarks() > 1 ? b.size.width / (numberOfTickMarks() - 1) : 0;
  return platform::Rect(b.origin.x + step * index - 1, b.origin.y, 2, 4);
}

void SliderBrick::small() { setControlSize(ControlSize::small); }
void SliderBrick::mini() { setControlSize(ControlSize::mini); }

ColorWellBrick::ColorWellBrick(const platform::Rect& frame) : platform::ColorWell(frame) {
  setAction([this](platform::Control&) { colorChangedCallBack(); });
  setTranslatesAutoresizingMaskIntoConstraints(false);
}

void ColorWellBrick::colorChangedCallBack() {
  if (valueChangedFunc) valueChangedFunc(color());
}

void ColorWellBrick::small() { platform::fatal("ColorWellBrick can not support small size"); }
void ColorWellBrick::mini() { platform::fatal("ColorWellBrick can not support mini size"); }

DatePickerBrick::DatePickerBrick(const platform::Rect& frame) : platform::DatePicker(frame) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  setAction([this](platform::Control&) { actionMethod(); });
}

void DatePickerBrick::actionMethod() {
  // Passes the date the picker shows at the time of the action.
  if (dateValueChangedFunc) dateValueChangedFunc(dateValue());
}

}  // namespace pellora
