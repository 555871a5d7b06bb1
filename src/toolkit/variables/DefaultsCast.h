#pragma once
// How a variable's value is kept in the user defaults: bridged to a stored value, and cast back
// strictly (a number casts only to a type that holds it exactly, as 1 to true; text never casts
// to a number), so a stored value of another type reads as "no value".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DefaultsValue.h"

namespace pellora {

template <typename T>
struct DefaultsCast;

#define PELLORA_DEFAULTS_CAST(Type)                                  \
  template <>                                                        \
  struct DefaultsCast<Type> {                                        \
    static platform::DefaultsValue bridge(const Type& value);        \
    static std::optional<Type> cast(const platform::DefaultsValue&); \
  }

PELLORA_DEFAULTS_CAST(bool);
PELLORA_DEFAULTS_CAST(int);
PELLORA_DEFAULTS_CAST(int64_t);
PELLORA_DEFAULTS_CAST(double);
PELLORA_DEFAULTS_CAST(std::string);
PELLORA_DEFAULTS_CAST(std::vector<std::string>);

#undef PELLORA_DEFAULTS_CAST

}  // namespace pellora
