/*
 * Wires the item's choice to buttonPressed and its enabling check to validateMenuItem. Each reads
 * the closure stored on the item at that moment, so closures can be swapped after construction.
 */
#include "toolkit/bricks/SmartMenuItem.h"

namespace pellora {

SmartMenuItem::SmartMenuItem(std::string title, std::function<void()> action,
                             std::function<void(SmartMenuItem&)> updateAction)
    : platform::MenuItem(std::move(title), [this](platform::MenuItem&) { buttonPressed(); }),
      actionFunc(std::move(action)),
      updateBeforeDisplayFunc(std::move(updateAction)) {
  setValidation([this](platform::MenuItem&) { return validateMenuItem(); });
}

void SmartMenuItem::buttonPressed() {
  // The closure may replace itself: the copy keeps the running one alive.
  if (!actionFunc) return;
  const auto action = actionFunc;
  action();
}

bool SmartMenuItem::validateMenuItem() {
  // With no validator set, the item stays enabled. The copy is taken for the same reason as in
  // buttonPressed.
  if (!traditionalValidateFunc) return true;
  const auto validate = traditionalValidateFunc;
  return validate(*this);
}

}  // namespace pellora
