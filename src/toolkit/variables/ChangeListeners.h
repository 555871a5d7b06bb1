#pragma once
// The listener list every variable keeps: appended to, never shortened, called in order.
#include <cstddef>
#include <deque>
#include <utility>

#include "toolkit/variables/ReadOnlyVariableType.h"

namespace pellora {

template <typename T>
class ChangeListeners {
 public:
  // The stored listener stays in place while later ones are added (a deque keeps references).
  const Listener<T>& add(Listener<T> listener) {
    listeners.push_back(std::move(listener));
    return listeners.back();
  }

  // Calls the listeners registered now, in registration order, each with this pass's own copy of the
  // value; listeners added meanwhile wait for the next pass.
  void notify(const T value) const {
    const std::size_t count = listeners.size();
    for (std::size_t index = 0; index < count; ++index) listeners[index](value);
  }

 private:
  std::deque<Listener<T>> listeners;
};

}  // namespace pellora
