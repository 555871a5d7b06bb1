#include "location/DecimalText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace pellora {

namespace {
// Beyond 2^54 not every integer is a double any more; such magnitudes read better as exponents.
constexpr double largestFixedMagnitude = 18014398509481984.0;
}  // namespace

std::string shortestDecimalText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const double magnitude = std::fabs(value);
  const bool exponentForm = (magnitude != 0 && magnitude < 1e-4) || magnitude > largestFixedMagnitude;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    exponentForm ? std::chars_format::scientific : std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  if (!exponentForm && text.find('.') == std::string::npos) text += ".0";
  return text;
}

}  // namespace pellora

namespace pellora {

std::string signedSixDecimals(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 6);
  return (value >= 0 ? "+" : "-") + std::string(buffer, result.ptr);
}

}  // namespace pellora
