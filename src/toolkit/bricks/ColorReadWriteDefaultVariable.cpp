/*
 * Implements the colour variable backed by the standard user defaults. It reads the stored colour
 * once, at construction, and writes the colour back on each assignment.
 */
#include "toolkit/bricks/ColorReadWriteDefaultVariable.h"

#include "platform/core/UserDefaults.h"
#include "toolkit/bricks/ColorDefaults.h"

namespace pellora {

// privateValue's initialiser reads storageKey_, so storageKey_ must be declared before
// privateValue. If the fields were reordered, the lookup would read storageKey_ before it is set.
ColorReadWriteDefaultVariable::ColorReadWriteDefaultVariable(std::string storageKey, platform::Color initialValue)
    : storageKey_(std::move(storageKey)),
      privateValue(color(platform::UserDefaults::standard(), storageKey_).value_or(initialValue)) {}

void ColorReadWriteDefaultVariable::setValue(platform::Color newValue) {
  privateValue = newValue;
  changeListeners.notify(privateValue);
  setColor(platform::UserDefaults::standard(), privateValue, storageKey_);
}

void ColorReadWriteDefaultVariable::addHotListener(Listener<platform::Color> listener) {
  // Calling the result of add with the current colour is what makes the listener hot;
  // addColdListener skips that call and waits for the next change.
  changeListeners.add(std::move(listener))(privateValue);
}

void ColorReadWriteDefaultVariable::addColdListener(Listener<platform::Color> listener) {
  changeListeners.add(std::move(listener));
}

}  // namespace pellora
