/*
 * Reads a PropertyNumber's variant as an exact integer, a double or text, with booleans counting
 * as 1 and 0 throughout. shortestText gives doubles their shortest round-trip form through
 * to_chars and spells out nan and inf.
 */
#include "platform/media/PropertyNumber.h"

#include <charconv>
#include <cmath>

namespace pellora::platform {

// A double qualifies only when it is finite, whole and in range. For example, 2.0 gives 2, while
// 2.5 and 1e19 give none.
std::optional<int64_t> PropertyNumber::exactInteger() const {
  if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? 1 : 0;
  if (const auto* whole = std::get_if<int64_t>(&value_)) return *whole;
  const double value = std::get<double>(value_);
  // -2^63 is exact; 2^63 is not representable, so the upper bound is exclusive.
  if (!std::isfinite(value) || value != std::trunc(value) || value < -9223372036854775808.0 ||
      value >= 9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<int64_t>(value);
}

double PropertyNumber::doubleValue() const {
  if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? 1.0 : 0.0;
  if (const auto* whole = std::get_if<int64_t>(&value_)) return static_cast<double>(*whole);
  return std::get<double>(value_);
}

std::string PropertyNumber::description() const {
  if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? "1" : "0";
  if (const auto* whole = std::get_if<int64_t>(&value_)) return std::to_string(*whole);
  return shortestText(std::get<double>(value_));
}

std::string shortestText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[64];
  // to_chars without a format gives the shortest text that reads back exactly, and such text fits
  // well within 64 characters.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace pellora::platform
