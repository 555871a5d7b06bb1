#pragma once
// A user-defaults variable kept as JSON text; stored text that is missing or not a T reads as
// `nilValue`. Writes are saved but not synchronised; a value that cannot be encoded is not stored.
#include <memory>
#include <string>
#include <utility>

#include "toolkit/variables/JsonText.h"
#include "toolkit/variables/UserDefaultsVariable.h"

namespace pellora {

template <typename T>
class CodableUserDefaultsVariable : public UserDefaultsVariable<T> {
 public:
  static std::shared_ptr<CodableUserDefaultsVariable> make(std::string storageKey, T initialValue, T nilValue) {
    return UserDefaultsVariable<T>::start(std::shared_ptr<CodableUserDefaultsVariable>(
        new CodableUserDefaultsVariable(std::move(storageKey), initialValue, std::move(nilValue))));
  }

 private:
  CodableUserDefaultsVariable(std::string storageKey, const T& initialValue, T nilValue)
      : UserDefaultsVariable<T>(std::move(storageKey), initialValue, &JsonText::decode<T>, &JsonText::encode<T>,
                                std::move(nilValue), false) {}
};

}  // namespace pellora
