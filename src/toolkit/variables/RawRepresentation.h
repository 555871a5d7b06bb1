#pragma once
// How a type converts to and from a raw value (an enumeration's stored integer, for example).
// Specialise it per type:
//   template <> struct RawRepresentation<Format> {
//     using RawValue = int;
//     static RawValue rawValue(Format);
//     static std::optional<Format> fromRawValue(RawValue);  // none for a raw value that names nothing
//   };
#include <concepts>
#include <optional>

namespace pellora {

template <typename T>
struct RawRepresentation;

template <typename T>
concept RawRepresentable = requires(const T& value, const typename RawRepresentation<T>::RawValue& raw) {
  { RawRepresentation<T>::rawValue(value) } -> std::convertible_to<typename RawRepresentation<T>::RawValue>;
  { RawRepresentation<T>::fromRawValue(raw) } -> std::same_as<std::optional<T>>;
};

}  // namespace pellora
