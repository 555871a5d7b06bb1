#pragma once
// An in-memory variable that also reads and assigns through its value's raw form.
#include <utility>

#include "toolkit/variables/RawRepresentation.h"
#include "toolkit/variables/StraightVariable.h"

namespace pellora {

template <RawRepresentable T>
class RawRepresentableStraightVariable : public StraightVariable<T> {
 public:
  using RawValue = typename RawRepresentation<T>::RawValue;
  using StraightVariable<T>::StraightVariable;

  RawValue rawValue() const { return RawRepresentation<T>::rawValue(this->value()); }

  // A raw value that names no value is refused: nothing is assigned and false is returned.
  bool setRawValue(const RawValue& raw) {
    auto converted = RawRepresentation<T>::fromRawValue(raw);
    if (!converted) return false;
    this->setValue(std::move(*converted));
    return true;
  }
};

}  // namespace pellora
