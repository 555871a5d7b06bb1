#pragma once
// A user-defaults variable of an enumeration: stores the raw value and reads back the value it
// names (the initial value when the stored one names none). Writes are saved but not synchronised.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "toolkit/variables/RawRepresentation.h"
#include "toolkit/variables/UserDefaultsVariable.h"

namespace pellora {

template <RawRepresentable T>
class RawRepresentableUserDefaultsVariable : public UserDefaultsVariable<T> {
 public:
  using RawValue = typename RawRepresentation<T>::RawValue;

  static std::shared_ptr<RawRepresentableUserDefaultsVariable> make(std::string storageKey, T initialValue) {
    return UserDefaultsVariable<T>::start(std::shared_ptr<RawRepresentableUserDefaultsVariable>(
        new RawRepresentableUserDefaultsVariable(std::move(storageKey), initialValue)));
  }

 private:
  RawRepresentableUserDefaultsVariable(std::string storageKey, const T& initialValue)
      : UserDefaultsVariable<T>(
            std::move(storageKey), initialValue,
            [](const platform::DefaultsValue& stored) -> std::optional<T> {
              const auto raw = DefaultsCast<RawValue>::cast(stored);
              if (!raw) return std::nullopt;
              return RawRepresentation<T>::fromRawValue(*raw);
            },
            [](const T& value) {
              return std::optional(DefaultsCast<RawValue>::bridge(RawRepresentation<T>::rawValue(value)));
            },
            initialValue, false) {}
};

}  // namespace pellora
