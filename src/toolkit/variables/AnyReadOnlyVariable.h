#pragma once
// Any readable variable of T behind one copyable type; copies share the wrapped variable, whose own
// listener rules hold unchanged.
#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "toolkit/variables/ReadOnlyVariableType.h"

namespace pellora {

template <typename V, typename T>
concept ReadableVariableOf = requires(const V& variable, V& mutableVariable, Listener<T> listener) {
  { variable.value() } -> std::convertible_to<T>;
  mutableVariable.addHotListener(listener);
  mutableVariable.addColdListener(listener);
};

template <typename T>
class AnyReadOnlyVariable : public ReadOnlyVariableType<T> {
 public:
  template <ReadableVariableOf<T> V>
  AnyReadOnlyVariable(std::shared_ptr<V> variable)  // NOLINT: wrapping on the way into a binding is intended
      : _value_getter([variable] { return T(variable->value()); }),
        _addHotListener([variable](Listener<T> listener) { variable->addHotListener(std::move(listener)); }),
        _addColdListener([variable](Listener<T> listener) { variable->addColdListener(std::move(listener)); }) {}

  T value() const override { return _value_getter(); }
  void addHotListener(Listener<T> listener) override { _addHotListener(std::move(listener)); }
  void addColdListener(Listener<T> listener) override { _addColdListener(std::move(listener)); }

 private:
  std::function<T()> _value_getter;
  std::function<void(Listener<T>)> _addHotListener;
  std::function<void(Listener<T>)> _addColdListener;
};

}  // namespace pellora
