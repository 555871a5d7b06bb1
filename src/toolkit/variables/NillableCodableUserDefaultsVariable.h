#pragma once
// A user-defaults variable of an optional value kept as JSON text (an absent value is JSON null);
// stored text that is missing or not a T reads as absent. Writes are saved but not synchronised.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "toolkit/variables/JsonText.h"
#include "toolkit/variables/UserDefaultsVariable.h"

namespace pellora {

template <typename T>
class NillableCodableUserDefaultsVariable : public UserDefaultsVariable<std::optional<T>> {
  using Base = UserDefaultsVariable<std::optional<T>>;

 public:
  static std::shared_ptr<NillableCodableUserDefaultsVariable> make(std::string storageKey,
                                                                   std::optional<T> initialValue) {
    return Base::start(std::shared_ptr<NillableCodableUserDefaultsVariable>(
        new NillableCodableUserDefaultsVariable(std::move(storageKey), initialValue)));
  }

 private:
  NillableCodableUserDefaultsVariable(std::string storageKey, const std::optional<T>& initialValue)
      : Base(
            std::move(storageKey), initialValue,
            [](const platform::DefaultsValue& stored) {
              // A decoded T is present; anything else reads as absent.
              return std::optional<std::optional<T>>(JsonText::decode<T>(stored));
            },
            [](const std::optional<T>& value) {
              return value ? JsonText::encode(*value) : std::optional(platform::DefaultsValue(std::string("null")));
            },
            std::nullopt, false) {}
};

}  // namespace pellora
