#pragma once
// The write side of a reactive variable: assignment and in-place change.
#include <utility>

#include "toolkit/variables/ReadOnlyVariableType.h"

namespace pellora {

template <typename T>
class ReadWriteVariableType : public ReadOnlyVariableType<T> {
 public:
  virtual void setValue(T newValue) = 0;

  // Changes a copy of the value and assigns it back, so listeners hear once, with the whole value.
  template <typename Change>
  void modifyValue(Change&& change) {
    T changed = this->value();
    std::forward<Change>(change)(changed);
    setValue(std::move(changed));
  }
};

}  // namespace pellora
