#pragma once
// The in-memory variable a model field is made of: the plain value, and the variable itself to listen to.
#include <memory>
#include <utility>

#include "toolkit/variables/StraightVariable.h"

namespace pellora {

template <typename T>
class StraightReadWriteVariable : public StraightVariable<T>,
                                  public std::enable_shared_from_this<StraightReadWriteVariable<T>> {
 public:
  explicit StraightReadWriteVariable(T wrappedValue) : StraightVariable<T>(std::move(wrappedValue)) {}

  T wrappedValue() const { return this->value(); }
  void setWrappedValue(T newValue) { this->setValue(std::move(newValue)); }

  // The variable itself; it must be owned by a shared_ptr.
  std::shared_ptr<StraightReadWriteVariable> projectedValue() { return this->shared_from_this(); }
};

}  // namespace pellora
