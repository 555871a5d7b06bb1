#pragma once
// A colour variable stored in the standard user defaults under its key: each assignment calls the
// listeners, then stores the colour (without saving at once). It starts with the colour stored
// under the key, or else the initial colour; it does not follow later writes of the key by others.
#include <string>

#include "platform/ui/Color.h"
#include "toolkit/variables/ChangeListeners.h"
#include "toolkit/variables/ReadWriteVariableType.h"

namespace pellora {

class ColorReadWriteDefaultVariable : public ReadWriteVariableType<platform::Color> {
 public:
  ColorReadWriteDefaultVariable(std::string storageKey, platform::Color initialValue);
  ColorReadWriteDefaultVariable(const ColorReadWriteDefaultVariable&) = delete;
  ColorReadWriteDefaultVariable& operator=(const ColorReadWriteDefaultVariable&) = delete;

  const std::string& storageKey() const { return storageKey_; }
  platform::Color value() const override { return privateValue; }
  void setValue(platform::Color newValue) override;
  void addHotListener(Listener<platform::Color> listener) override;
  void addColdListener(Listener<platform::Color> listener) override;

 private:
  const std::string storageKey_;
  ChangeListeners<platform::Color> changeListeners;
  platform::Color privateValue;
};

}  // namespace pellora
