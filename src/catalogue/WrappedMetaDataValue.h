/*
 * A tagged value holding one of five cases in a std::variant; it starts as None, converts
 * implicitly from anything the variant can be built from, and is read through is and get. Equality
 * compares case and contents, so a StringValue never equals a DateValue.
 */
#pragma once
// The typed answer of a metadata lookup: a string, a date, a boolean, an integer, or nothing.
#include <cstdint>
#include <string>
#include <variant>

#include "platform/core/Date.h"

namespace pellora {

struct WrappedMetaDataValue {
  struct StringValue {
    std::string value;
    bool operator==(const StringValue&) const = default;
  };
  struct DateValue {
    platform::Date value;
    bool operator==(const DateValue&) const = default;
  };
  struct BoolValue {
    bool value;
    bool operator==(const BoolValue&) const = default;
  };
  struct NSInteger {
    std::int64_t value;
    bool operator==(const NSInteger&) const = default;
  };
  struct None {
    bool operator==(const None&) const = default;
  };

  using Case = std::variant<StringValue, DateValue, BoolValue, NSInteger, None>;

  WrappedMetaDataValue() = default;
  // The constraint keeps this template out of copying: a WrappedMetaDataValue cannot build a Case,
  // so the copy constructor is used.
  template <class C>
    requires std::is_constructible_v<Case, C&&>
  WrappedMetaDataValue(C&& value) : value(std::forward<C>(value)) {}

  template <class C>
  bool is() const { return std::holds_alternative<C>(value); }
  // Null when another case is held, e.g. get<StringValue>() on a BoolValue.
  template <class C>
  const C* get() const { return std::get_if<C>(&value); }
  template <class C>
  C* get() { return std::get_if<C>(&value); }

  bool operator==(const WrappedMetaDataValue&) const = default;

  Case value = None{};
};

}  // namespace pellora
