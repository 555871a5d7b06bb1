#pragma once
// A field for whole numbers. With a formatter that has bounds, the up and down arrows step the
// value within them; Return (raised to the minimum first), the end of editing and, when asked,
// every change report through one closure. Without a formatter it is a plain text field.
#include <functional>
#include <memory>

#include "platform/ui/TextField.h"
#include "toolkit/bricks/IntegerValidatingNumberFormatter.h"

namespace pellora {

class IntegerTextField : public platform::TextField {
 public:
  explicit IntegerTextField(const platform::Rect& frame = platform::Rect());

  bool callsReturnKeyFunctionOnResigningFirstResponder = false;
  bool callsReturnKeyFunctionOnTextHasChanged = false;
  std::function<void()> returnKeyActionFunction;

  const std::shared_ptr<IntegerValidatingNumberFormatter>& numberFormatter() const { return numberFormatter_; }
  // Also the formatter the field asks while the user types.
  void setNumberFormatter(std::shared_ptr<IntegerValidatingNumberFormatter> formatter);

  // Whether the arrow key was consumed.
  bool increment();
  bool decrement();

  bool resignFirstResponder() override;
  void textDidChange() override;
  bool doCommand(platform::TextCommand command) override;

 private:
  void callReturnKeyFunction();

  std::shared_ptr<IntegerValidatingNumberFormatter> numberFormatter_;
};

}  // namespace pellora
