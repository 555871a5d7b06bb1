#pragma once
// Any read-write variable of T behind one copyable type; copies share the wrapped variable.
#include <functional>
#include <memory>
#include <utility>

#include "toolkit/variables/AnyReadOnlyVariable.h"
#include "toolkit/variables/ReadWriteVariableType.h"

namespace pellora {

template <typename V, typename T>
concept ReadWriteVariableOf = ReadableVariableOf<V, T> && requires(V& variable, T newValue) {
  variable.setValue(std::move(newValue));
};

template <typename T>
class AnyReadWriteVariable : public ReadWriteVariableType<T> {
 public:
  template <ReadWriteVariableOf<T> V>
  AnyReadWriteVariable(std::shared_ptr<V> variable)  // NOLINT: wrapping on the way into a binding is intended
      : reading(variable), _value_setter([variable](T newValue) { variable->setValue(std::move(newValue)); }) {}

  T value() const override { return reading.value(); }
  void setValue(T newValue) override { _value_setter(std::move(newValue)); }
  void addHotListener(Listener<T> listener) override { reading.addHotListener(std::move(listener)); }
  void addColdListener(Listener<T> listener) override { reading.addColdListener(std::move(listener)); }

 private:
  AnyReadOnlyVariable<T> reading;  // the getter and the two listener adders
  std::function<void(T)> _value_setter;
};

}  // namespace pellora
