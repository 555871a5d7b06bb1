#pragma once
// The read side of every reactive variable: its value and its two kinds of listeners.
#include <functional>

namespace pellora {

// Told of a variable's value; held by the variable for its whole life.
template <typename T>
using Listener = std::function<void(const T&)>;

template <typename T>
class ReadOnlyVariableType {
 public:
  using ValueType = T;

  virtual ~ReadOnlyVariableType() = default;

  virtual T value() const = 0;
  // Called at once with the current value, then on every later change.
  virtual void addHotListener(Listener<T> listener) = 0;
  // Called only on later changes.
  virtual void addColdListener(Listener<T> listener) = 0;
};

}  // namespace pellora
