/*
 * Casts stored defaults values back strictly. number() reads booleans, 64-bit integers and doubles
 * as a double. exactInteger() takes a stored integer only when it fits the target type, and a
 * double only when it is whole and in range. A bool accepts just 0 or 1. Each bridge stores the
 * value as it is.
 */
#include "toolkit/variables/DefaultsCast.h"

#include <cmath>
#include <limits>

namespace pellora {
using platform::DefaultsValue;

namespace {
// A stored number (or boolean) as a double, when it is one.
std::optional<double> number(const DefaultsValue& stored) {
  if (const auto* value = stored.get<bool>()) return *value ? 1.0 : 0.0;
  if (const auto* value = stored.get<int64_t>()) return static_cast<double>(*value);
  if (const auto* value = stored.get<double>()) return *value;
  return std::nullopt;
}

template <typename Integer>
std::optional<Integer> exactInteger(const DefaultsValue& stored) {
  if (const auto* value = stored.get<int64_t>()) {
    // An int64 such as 3000000000 gives no int, rather than wrapping to a negative value.
    if (*value < std::numeric_limits<Integer>::min() || *value > std::numeric_limits<Integer>::max()) return std::nullopt;
    return static_cast<Integer>(*value);
  }
  // Booleans and doubles arrive here: true gives 1, 2.5 fails the trunc test, and text has no
  // number at all.
  const auto value = number(stored);
  // Whole numbers within the type's range; 2^63 itself is out of int64's range.
  if (!value || std::trunc(*value) != *value || *value < static_cast<double>(std::numeric_limits<Integer>::min()) ||
      *value >= -static_cast<double>(std::numeric_limits<Integer>::min())) {
    return std::nullopt;
  }
  return static_cast<Integer>(*value);
}
}  // namespace

DefaultsValue DefaultsCast<bool>::bridge(const bool& value) { return value; }
std::optional<bool> DefaultsCast<bool>::cast(const DefaultsValue& stored) {
  const auto value = number(stored);
  // A missing number is nullopt, which equals neither 0.0 nor 1.0, so text gives no value; so does
  // a stored 2.
  if (value == 0.0) return false;
  if (value == 1.0) return true;
  return std::nullopt;
}

DefaultsValue DefaultsCast<int>::bridge(const int& value) { return value; }
std::optional<int> DefaultsCast<int>::cast(const DefaultsValue& stored) { return exactInteger<int>(stored); }

DefaultsValue DefaultsCast<int64_t>::bridge(const int64_t& value) { return value; }
std::optional<int64_t> DefaultsCast<int64_t>::cast(const DefaultsValue& stored) { return exactInteger<int64_t>(stored); }

DefaultsValue DefaultsCast<double>::bridge(const double& value) { return value; }
std::optional<double> DefaultsCast<double>::cast(const DefaultsValue& stored) { return number(stored); }

DefaultsValue DefaultsCast<std::string>::bridge(const std::string& value) { return value; }
std::optional<std::string> DefaultsCast<std::string>::cast(const DefaultsValue& stored) {
  if (const auto* value = stored.get<std::string>()) return *value;
  return std::nullopt;
}

DefaultsValue DefaultsCast<std::vector<std::string>>::bridge(const std::vector<std::string>& value) { return value; }
std::optional<std::vector<std::string>> DefaultsCast<std::vector<std::string>>::cast(const DefaultsValue& stored) {
  return stored.asStringList();
}

}  // namespace pellora
