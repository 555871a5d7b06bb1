/*
 * Integer field that maps key commands to stepping and reporting. doCommand turns up and down into
 * increment and decrement, and Return into clamping to the minimum and then the return-key
 * closure. Text changes and resigning first responder call the same closure when their flags are
 * set. Bounds come from the stored formatter, which is also set as the field's own formatter.
 */
#include "toolkit/bricks/IntegerTextField.h"

namespace pellora {

IntegerTextField::IntegerTextField(const platform::Rect& frame) : platform::TextField(frame) {
  setTranslatesAutoresizingMaskIntoConstraints(false);
}

void IntegerTextField::setNumberFormatter(std::shared_ptr<IntegerValidatingNumberFormatter> formatter) {
  numberFormatter_ = formatter;
  setFormatter(std::move(formatter));
}

void IntegerTextField::callReturnKeyFunction() {
  if (!returnKeyActionFunction) return;
  // The closure is copied first, so it may replace or clear returnKeyActionFunction while it runs.
  const auto function = returnKeyActionFunction;
  function();
}

bool IntegerTextField::increment() {
  // Without a bound the arrow is not consumed. At the bound it is consumed but nothing changes,
  // e.g. a maximum of 10 keeps the value at 10.
  if (numberFormatter_ == nullptr || !numberFormatter_->maximum()) return false;
  const long long value = integerValue();
  if (value >= *numberFormatter_->maximum()) return true;
  setIntegerValue(value + 1);
  if (callsReturnKeyFunctionOnTextHasChanged) callReturnKeyFunction();
  return true;
}

bool IntegerTextField::decrement() {
  if (numberFormatter_ == nullptr || !numberFormatter_->minimum()) return false;
  const long long value = integerValue();
  if (value <= *numberFormatter_->minimum()) return true;
  setIntegerValue(value - 1);
  if (callsReturnKeyFunctionOnTextHasChanged) callReturnKeyFunction();
  return true;
}

// The field gives up the keyboard: editing is over, so the value is reported when asked.
bool IntegerTextField::resignFirstResponder() {
  if (callsReturnKeyFunctionOnResigningFirstResponder) callReturnKeyFunction();
  // Always returns true, so the field always gives up the keyboard.
  return true;
}

void IntegerTextField::textDidChange() {
  platform::TextField::textDidChange();
  if (callsReturnKeyFunctionOnTextHasChanged) callReturnKeyFunction();
}

bool IntegerTextField::doCommand(platform::TextCommand command) {
  switch (command) {
    case platform::TextCommand::moveUp:
      return increment();
    case platform::TextCommand::moveDown:
      return decrement();
    case platform::TextCommand::insertNewline: {
      if (!returnKeyActionFunction) return false;
      // Only the minimum is enforced here, e.g. minimum 1 and value 0 becomes 1; the formatter
      // already keeps typed text at or under the maximum.
      if (numberFormatter_ != nullptr && numberFormatter_->minimum() && integerValue() < *numberFormatter_->minimum()) {
        setIntegerValue(*numberFormatter_->minimum());
      }
      callReturnKeyFunction();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace pellora
