#pragma once
// An in-memory variable: every assignment, even of the value already held, calls every listener.
#include <utility>

#include "toolkit/variables/ChangeListeners.h"
#include "toolkit/variables/ReadWriteVariableType.h"

namespace pellora {

template <typename T>
class StraightVariable : public ReadWriteVariableType<T> {
 public:
  explicit StraightVariable(T initialValue) : privateValue(std::move(initialValue)) {}
  StraightVariable(const StraightVariable&) = delete;
  StraightVariable& operator=(const StraightVariable&) = delete;

  T value() const override { return privateValue; }

  void setValue(T newValue) override {
    privateValue = std::move(newValue);
    internalValueChanged(privateValue);
  }

  void addHotListener(Listener<T> listener) override { changeListeners.add(std::move(listener))(value()); }
  void addColdListener(Listener<T> listener) override { changeListeners.add(std::move(listener)); }

 private:
  void internalValueChanged(const T& value) { changeListeners.notify(value); }

  ChangeListeners<T> changeListeners;
  T privateValue;
};

}  // namespace pellora
