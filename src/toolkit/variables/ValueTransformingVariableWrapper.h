#pragma once
// A read-only view of a variable through a transformer: reads, and tells its listeners, the
// transformed value of the wrapped variable.
#include <functional>
#include <memory>
#include <utility>

#include "toolkit/variables/AnyReadWriteVariable.h"
#include "toolkit/variables/ChangeListeners.h"

namespace pellora {

template <typename T>
class ValueTransformingVariableWrapper : public ReadOnlyVariableType<T> {
 public:
  using Transformer = std::function<T(const T&)>;

  template <ReadWriteVariableOf<T> V>
  ValueTransformingVariableWrapper(std::shared_ptr<V> variable, Transformer transformer)
      : _value_getter([variable, transformer] { return transformer(variable->value()); }),
        state(std::make_shared<State>(_value_getter())) {
    const std::weak_ptr<State> weakState = state;
    variable->addColdListener([weakState, transformer](const T& newValue) {
      if (const auto strong = weakState.lock()) {
        strong->_previous_value = transformer(newValue);
        strong->changeListeners.notify(strong->_previous_value);
      }
    });
  }
  ValueTransformingVariableWrapper(const ValueTransformingVariableWrapper&) = delete;
  ValueTransformingVariableWrapper& operator=(const ValueTransformingVariableWrapper&) = delete;

  T value() const override { return _value_getter(); }
  // Called at once with the last transformed value, then on every change of the wrapped variable.
  void addHotListener(Listener<T> listener) override {
    state->changeListeners.add(std::move(listener))(state->_previous_value);
  }
  void addColdListener(Listener<T> listener) override { state->changeListeners.add(std::move(listener)); }

 private:
  struct State {
    explicit State(T previous) : _previous_value(std::move(previous)) {}
    T _previous_value;
    ChangeListeners<T> changeListeners;
  };

  const std::function<T()> _value_getter;
  std::shared_ptr<State> state;
};

}  // namespace pellora
