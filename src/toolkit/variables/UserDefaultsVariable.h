#pragma once
// A variable whose value lives in the standard user defaults under a key. It registers its default
// when made and observes the key, so every write of the key (through this variable, another
// variable of the key, or any other writer) calls its listeners, on the writing thread, with the
// value read back from the defaults. A stored value it cannot read falls back to its initial value.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/UserDefaults.h"
#include "toolkit/variables/ChangeListeners.h"
#include "toolkit/variables/DefaultsCast.h"
#include "toolkit/variables/KVOResponder.h"
#include "toolkit/variables/ReadWriteVariableType.h"

namespace pellora {

template <typename T>
class UserDefaultsVariable : public ReadWriteVariableType<T>,
                             public std::enable_shared_from_this<UserDefaultsVariable<T>> {
 public:
  // Reads a stored value as T; no value when it cannot.
  using Converter = std::function<std::optional<T>(const platform::DefaultsValue& stored)>;

  // Each assignment is written and synchronised at once. No listener is called while making it.
  static std::shared_ptr<UserDefaultsVariable> make(std::string storageKey, T initialValue,
                                                    Converter converter = &DefaultsCast<T>::cast) {
    return start(std::shared_ptr<UserDefaultsVariable>(new UserDefaultsVariable(
        std::move(storageKey), initialValue, std::move(converter),
        [](const T& value) { return std::optional(DefaultsCast<T>::bridge(value)); }, initialValue, true)));
  }

  UserDefaultsVariable(const UserDefaultsVariable&) = delete;
  UserDefaultsVariable& operator=(const UserDefaultsVariable&) = delete;

  const std::string& storageKey() const { return key; }

  // Registers the initial value, in its stored form, as the key's default.
  UserDefaultsVariable& defaultValue(const T& initialValue) {
    if (auto stored = bridge(initialValue)) userDefaults().registerDefaults({{key, std::move(*stored)}});
    return *this;
  }

  T value() const override {
    const auto stored = userDefaults().object(key);
    if (!stored) return fallbackValue;
    return converter(*stored).value_or(fallbackValue);
  }

  // The listeners hear of it through the observation of the key.
  void setValue(T newValue) override {
    auto stored = bridge(newValue);
    if (!stored) return;
    userDefaults().set(key, std::move(*stored));
    if (synchronizesWrites) userDefaults().synchronize();
  }

  void addHotListener(Listener<T> listener) override { changeListeners.add(std::move(listener))(value()); }
  void addColdListener(Listener<T> listener) override { changeListeners.add(std::move(listener)); }

 protected:
  // Writes the value in its stored form; no value when it has none (nothing is then written).
  using Bridge = std::function<std::optional<platform::DefaultsValue>(const T& value)>;

  UserDefaultsVariable(std::string storageKey, const T& initialValue, Converter converter, Bridge bridge,
                       T fallbackValue, bool synchronizesWrites)
      : key(std::move(storageKey)),
        converter(std::move(converter)),
        bridge(std::move(bridge)),
        initialValue(initialValue),
        fallbackValue(std::move(fallbackValue)),
        synchronizesWrites(synchronizesWrites) {}

  // Registers the default and starts observing the key; every kind is made through here.
  template <typename Kind>
  static std::shared_ptr<Kind> start(std::shared_ptr<Kind> variable) {
    variable->defaultValue(variable->initialValue);
    const std::weak_ptr<UserDefaultsVariable> weakVariable = variable;
    variable->internalKVOResponder = std::make_unique<KVOResponder>(
        variable->key, userDefaults(), false, [weakVariable](platform::UserDefaults&, const std::string&) {
          // Held for the pass, so a listener may let go of the variable meanwhile.
          if (const auto strong = weakVariable.lock()) strong->changeListeners.notify(strong->value());
        });
    return variable;
  }

 private:
  static platform::UserDefaults& userDefaults() { return platform::UserDefaults::standard(); }

  const std::string key;
  const Converter converter;
  const Bridge bridge;
  const T initialValue;
  const T fallbackValue;
  const bool synchronizesWrites;
  ChangeListeners<T> changeListeners;
  // Last, so the observation ends before the rest of the variable goes.
  std::unique_ptr<KVOResponder> internalKVOResponder;
};

}  // namespace pellora
