#pragma once
// An in-memory variable: every assignment, even of the value already held, calls every listener.
// A listener may let go of the variable's last owner: the pass keeps the listeners and the value.
#include <memory>
#include <utility>

#include "toolkit/variables/ChangeListeners.h"
#include "toolkit/variables/ReadWriteVariableType.h"

namespace pellora {

template <typename T>
class StraightVariable : public ReadWriteVariableType<T> {
 public:
  explicit StraightVariable(T initialValue) : state(std::make_shared<State>(std::move(initialValue))) {}
  StraightVariable(const StraightVariable&) = delete;
  StraightVariable& operator=(const StraightVariable&) = delete;

  T value() const override { return state->privateValue; }

  void setValue(T newValue) override {
    const auto keep = state;  // held for the pass: this variable may be gone before it ends
    keep->privateValue = std::move(newValue);
    keep->changeListeners.notify(keep->privateValue);
  }

  void addHotListener(Listener<T> listener) override { state->changeListeners.add(std::move(listener))(value()); }
  void addColdListener(Listener<T> listener) override { state->changeListeners.add(std::move(listener)); }

 private:
  struct State {
    explicit State(T value) : privateValue(std::move(value)) {}
    ChangeListeners<T> changeListeners;
    T privateValue;
  };
  const std::shared_ptr<State> state;
};

}  // namespace pellora
